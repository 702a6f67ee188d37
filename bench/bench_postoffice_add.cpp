// Adding a post office whose directory names 100,000 other post offices
// through "Add Post Office" and its login dialog, offscreen, until the page
// has shown them all, against the answers run's read of the same store (the
// reader with no window), in one process. Then, for a store naming 1,000,000:
// how long the add takes, how soon the program's end stops it, and how long
// the page and the records take to go, as Close does.
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "session/Session.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int Named = 100000;
const QString Password = QStringLiteral("bench-pass");
QString g_location;

void MakeStore(const QString& location, int postOffices)
{
    PostOfficeStoreWriter writer(location);
    bool ok = writer.Create({1, QStringLiteral("HQ"), PostOfficePassword::Hash(Password)}, true);
    for (int i = 0; ok && i < postOffices; ++i)
        ok = writer.AddEntry(273, QStringLiteral("PO%1 at ../PO%1").arg(i));
    if (!ok || !writer.Commit())
        std::abort();
}

class NoProgress : public ParsingProgress {
public:
    void Show() override {}
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void Close() override {}
};

// Types the login as the user does, once the dialog is up.
void LoginWhenShown(const QString& location)
{
    QTimer::singleShot(0, [location] {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(QApplication::activeModalWidget());
        if (!login) {
            LoginWhenShown(location);
            return;
        }
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::NameId), QStringLiteral("HQ"));
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::LocationId), location);
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::PasswordId), Password);
        QTest::mouseClick(login->m_pNext, Qt::LeftButton);
    });
}

// The auto-detect page in a window of its own, in a new session.
struct PageWindow {
    PageWindow()
    {
        StartSession();
        page = new CAutoDetectPage;
        page->Create(&host);
        page->show();
        host.show();
        QCoreApplication::processEvents();
    }
    ~PageWindow() { ResetSession(); }
    // Adds the store as the user does, until the page is idle: the lists laid
    // out and painted, nothing left to do.
    void Add(const QString& location)
    {
        LoginWhenShown(location);
        QTest::mouseClick(page->ControlAs<QPushButton>(CAutoDetectPage::AddPostOfficeId), Qt::LeftButton);
        host.repaint();
        QCoreApplication::processEvents();
    }

    QWidget host;
    CAutoDetectPage* page = nullptr;
};

void BM_AddThroughLogin(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<PageWindow>();
        state.ResumeTiming();
        window->Add(g_location);
        state.PauseTiming();
        if (window->page->m_availableList->count() != Named || g_pPostOffices->Selected().size() != 1)
            state.SkipWithError("the post offices were not added");
        window.reset();
        state.ResumeTiming();
    }
}

double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void MeasureMillion(const QString& location)
{
    MakeStore(location, 1000000);
    QElapsedTimer timer;
    double added = 0, closed = 0, stopped = 0;
    {
        auto window = std::make_unique<PageWindow>();
        timer.start();
        window->Add(location);
        added = Milliseconds(timer);
        if (window->page->m_availableList->count() != 1000000)
            std::abort();
        timer.start();
        window.reset();
        closed = Milliseconds(timer);
    }
    {
        // A termination signal half a second into the add: every event loop is told to end.
        PageWindow window;
        QTimer::singleShot(500, [&timer] {
            timer.start();
            QCoreApplication::exit(143);
        });
        window.Add(location);
        stopped = Milliseconds(timer);
        // Taken back, as the application loop does when it returns.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    std::printf("store naming 1,000,000: added in %.0f ms; the page and its records gone in %.0f ms; "
                "an end requested half a second into the add is acted on after %.0f ms\n",
                added, closed, stopped);
}

void BM_BatchRead(benchmark::State& state)
{
    for (auto _ : state) {
        CPostOfficeReader reader(g_location, QStringLiteral("HQ"), Password);
        NoProgress progress;
        if (reader.Read(progress) != 0 || reader.m_discovered.size() != size_t(Named))
            state.SkipWithError("wrong read");
    }
}

}

BENCHMARK(BM_AddThroughLogin)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BatchRead)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // No profile: the login opens without a default post office.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication application(argc, argv);
    g_location = dir.filePath(QStringLiteral("HQ"));
    MakeStore(g_location, Named);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double added = reporter.times["BM_AddThroughLogin/iterations:5"];
    const double read = reporter.times["BM_BatchRead/iterations:5"];
    MeasureMillion(dir.filePath(QStringLiteral("MILLION")));
    if (added > 0 && read > 0)
        std::printf("RATIO postoffice-add-100k-vs-batch-read %.2f\n", added / read);
    benchmark::Shutdown();
    return 0;
}
