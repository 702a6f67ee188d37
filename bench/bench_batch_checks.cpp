// A batch run of the shipped example with its configurator checks against a
// loopback configurator that answers each request after 200 ms, against curl
// fetching ten such URLs from the same server over four connections at once:
// both whole processes, run in alternating pairs.
#include "session/CSizerApp.h"
#include "settings/SizerProfile.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Pairs = 15;
constexpr int Urls = 10;
constexpr int AnswerDelayMs = 200;

struct Timed {
    double ms = 0;
    bool ok = false;
};

// Runs the program to its end while this process's event loop serves the configurator.
Timed Run(const QString& program, const QStringList& arguments, const QString& dir)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    loop.exec();
    Timed timed;
    timed.ms = double(clock.nsecsElapsed()) / 1e6;
    timed.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return timed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "http_proxy", "https_proxy",
                             "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);

    LoopbackHttpServer server;
    LoopbackHttpServer::Answer answer;
    answer.delayMs = AnswerDelayMs;
    answer.body = "<p>Configuration complete</p>";
    server.SetAnswer(answer);
    const QString base = server.BaseUrl() + QStringLiteral("/cgi-bin/configure?");
    // A profile with a vendor is no new one: the run keeps its configurator address.
    theApp.WriteProfileString(SizerProfile::VendorSection, SizerProfile::VendorNameKey, QStringLiteral("Orvane"));
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, base);

    const QStringList batch = {QStringLiteral("--answers"), QStringLiteral(SIZER_SOURCE_DIR "/data/offline.answers.ini")};
    // Without --parallel-immediate curl holds the other transfers back until its first connection
    // shows whether it can carry them all, a wave of 200 ms more than four connections at once take.
    QStringList curl = {QStringLiteral("--silent"), QStringLiteral("--parallel"), QStringLiteral("--parallel-immediate"),
                        QStringLiteral("--parallel-max"), QStringLiteral("4")};
    for (int i = 1; i <= Urls; ++i)
        curl << QStringLiteral("--output") << QStringLiteral("/dev/null") << base + QStringLiteral("u=%1").arg(i);

    // One of each first, unmeasured: it loads the files both need.
    Run(QStringLiteral(SIZER_EXECUTABLE), batch, home.path());
    Run(QStringLiteral("curl"), curl, home.path());
    std::vector<double> batchMs;
    std::vector<double> curlMs;
    qsizetype batchRequests = 0;
    for (int pair = 0; pair < Pairs; ++pair) {
        const bool batchFirst = pair % 2 == 0;
        Timed first;
        Timed second;
        const qsizetype before = server.Requests().size();
        if (batchFirst) {
            first = Run(QStringLiteral(SIZER_EXECUTABLE), batch, home.path());
            batchRequests = server.Requests().size() - before;
            second = Run(QStringLiteral("curl"), curl, home.path());
        } else {
            first = Run(QStringLiteral("curl"), curl, home.path());
            const qsizetype between = server.Requests().size();
            second = Run(QStringLiteral(SIZER_EXECUTABLE), batch, home.path());
            batchRequests = server.Requests().size() - between;
        }
        const Timed& batchRun = batchFirst ? first : second;
        const Timed& curlRun = batchFirst ? second : first;
        if (!batchRun.ok || !curlRun.ok) {
            std::fprintf(stderr, "bench_batch_checks: the %s failed\n", batchRun.ok ? "curl run" : "batch run");
            return 1;
        }
        batchMs.push_back(batchRun.ms);
        curlMs.push_back(curlRun.ms);
    }
    const double batchMedian = Median(batchMs);
    const double curlMedian = Median(curlMs);
    std::printf("batch run with %lld checks %.1f ms, curl over %d URLs %.1f ms (medians of %d pairs; goal: at most "
                "1.1x)\n",
                static_cast<long long>(batchRequests), batchMedian, Urls, curlMedian, Pairs);
    std::printf("RATIO batch-checks-vs-curl-parallel %.3f\n", batchMedian / curlMedian);
    return 0;
}
