#include "session/CSizerApp.h"
#include "app/FirstPaintReport.h"
#include "app/WizardShell.h"
#include "batch/BatchCommand.h"
#include "platform/AnsweringMessageBoxes.h"
#include "platform/ui/FontPreload.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtMessageBoxService.h"
#include "platform/ui/QtSaveFileDialog.h"
#include "platform/ui/StoredPixmap.h"
#include "report/ReportWorkspace.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
QtMessageHandler g_toolkitMessages = nullptr;

// Without a display that it can open, the toolkit ends the start with a fatal
// message, an abort with a core dump, and advises reinstalling; but no desktop
// session is the user's situation, not a fault of the program.
void EndStartWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        g_toolkitMessages(type, context, message);
        return;
    }
    std::fputs("tessaline-sizer: the wizard needs a desktop session (X11 or Wayland), and none could be opened\n",
               stderr);
    std::_Exit(1);
}

void OnTerminationSignal(int signal)
{
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
}

// SIGTERM, SIGINT and SIGHUP (the terminal or session went away) end the
// event loops, so that the wizard closes and the shutdown clean-up runs like
// after Close; the signal number is returned.
std::unique_ptr<QSocketNotifier> EndOnTerminationSignals(int& caught)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&caught] {
        char number = 0;
        if (::read(g_signalPipe[0], &number, 1) == 1 && !caught) {
            caught = number;
            QApplication::exit(128 + number);
        }
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    return notifier;
}

}

extern "C" [[gnu::visibility("default")]] int ProgramMain(int argc, char* argv[])
{
    // Large buffers (backing stores, the icon's decoding) come from and go
    // straight back to the system: with the default sliding threshold a freed
    // one raises it, and later ones stay in the heap (160 KB more at first paint).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const FontPreload fonts;
    g_toolkitMessages = qInstallMessageHandler(EndStartWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_toolkitMessages);
    // No display name: the platform would append it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("tessaline-sizer"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QApplication::setWindowIcon(QIcon(StoredPixmap::Load(QStringLiteral(":/images/app_icon.argb32"))));
    int caughtSignal = 0;
    const std::unique_ptr<QSocketNotifier> signalWatch = EndOnTerminationSignals(caughtSignal);

    // The toolkit has taken its own options; anything else left is refused as
    // the command line refuses it.
    QCommandLineParser parser;
    const QCommandLineOption benchmark(QString::fromLatin1(BatchCommand::WizardOption + 2));
    parser.addOption(benchmark);
    const bool parsed = parser.parse(QApplication::arguments());
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        // The toolkit's clean-up must not meet the font configuration half loaded.
        FontPreload::Wait();
        return BatchCommand::UsageError(parsed ? QStringLiteral("unexpected argument '%1'")
                                                     .arg(parser.positionalArguments().first())
                                               : parser.errorText());
    }

    // The start-up benchmark times the program until its first window has painted.
    FirstPaintReport firstPaint;
    if (parser.isSet(benchmark))
        application.installEventFilter(&firstPaint);

    // Unattended runs (scripts, end-to-end tests) answer message boxes from a list.
    QtMessageBoxService qtMessageBoxes;
    std::unique_ptr<AnsweringMessageBoxes> answering;
    if (qEnvironmentVariableIsSet("TESSALINE_SIZER_ANSWERS")) {
        answering = std::make_unique<AnsweringMessageBoxes>(
            qEnvironmentVariable("TESSALINE_SIZER_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts));
        SetMessageBoxService(answering.get());
    } else {
        SetMessageBoxService(&qtMessageBoxes);
    }
    QtSaveFileDialog saveFileDialog;
    SetSaveFileService(&saveFileDialog);

    HelpWindow help;
    SetHelpService(&help);
    WizardShell shell;
    theApp.SetShell(&shell);

    // Only the wizard makes workspaces, so only its start clears away those of killed ones.
    ReportWorkspace::RemoveStale();
    // A lost display connection ends the program through exit() in the toolkit,
    // past the clean-up below; the workspace goes all the same.
    std::atexit([] { ReportWorkspace::Remove(); });
    theApp.InitInstance();
    const int exitCode = theApp.ExitInstance();
    if (caughtSignal) {
        // End the way the signal ends a program, now that nothing is left behind.
        std::signal(caughtSignal, SIG_DFL);
        std::raise(caughtSignal);
    }
    return exitCode;
}
