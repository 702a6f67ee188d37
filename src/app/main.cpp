#include "session/CSizerApp.h"
#include "app/WizardShell.h"
#include "batch/BatchCommand.h"
#include "platform/AnsweringMessageBoxes.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtMessageBoxService.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("tessaline-sizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // The command line works without any display: no GUI application, no widget.
    if (BatchCommand::Wanted(argc, argv)) {
        QCoreApplication application(argc, argv);
        return BatchCommand::Run();
    }

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaline Migration Sizer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));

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

    HelpWindow help;
    SetHelpService(&help);
    WizardShell shell;
    theApp.SetShell(&shell);

    theApp.InitInstance();
    return theApp.ExitInstance();
}
