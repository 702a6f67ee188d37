// Ten candidates checked against a loopback configurator that answers each
// request after 200 ms: one check after another against overlapped checks,
// in one run.
#include "session/CSizerApp.h"
#include "configurator/ConfiguratorChecker.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"
#include "support/LoopbackHttpServer.h"
#include "support/NullProgress.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// One after another the checks take at least 10 x 200 = 2,000 ms. With four in flight, for
// example, they would need three rounds, about 600 ms.
constexpr int Candidates = 10;
constexpr int AnswerDelayMs = 200;

// Ends in a slash, so that a file name can be appended directly.
QString g_dataDir;

void WriteRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    // Counting from 1 gives every row its own server name and part numbers. The capacity of 1000
    // covers the 500 users asked for below.
    for (int i = 1; i <= Candidates; ++i)
        file.write(QStringLiteral("1000,Orvane Server %1,Pentium III Xeon 550MHz,2,0,2,S%1T|S%1R\n").arg(i).toUtf8());
}

void BM_ConfiguratorChecks(benchmark::State& state)
{
    const int maxChecksInFlight = int(state.range(0));
    for (auto _ : state) {
        // New inputs for each iteration, so that m_nCount holds only the solutions of this
        // computation.
        CSizingInputs inputs(500, 0.0);
        int check = 1;
        NullProgress progress;
        ComputeSolutions(inputs, g_dataDir, 1000, check, ConfiguratorChecker(), progress, {}, maxChecksInFlight);
        // A fast run that lost candidates, or switched checking off, would not be a fair
        // comparison; check has to come back as 1.
        if (inputs.m_solutions.m_nCount != Candidates || check != 1)
            state.SkipWithError("the configurator did not accept every candidate");
    }
}

}

// The time goes into waiting for answers, which costs no CPU, hence real time.
BENCHMARK(BM_ConfiguratorChecks)
    ->ArgName("inflight")
    ->Arg(1)
    ->Arg(MaxChecksInFlight)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    // Set before the profile is written, so that the URL goes into the temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    g_dataDir = dir.path() + QLatin1Char('/');
    WriteRows(g_dataDir + QStringLiteral("PerfData.txt"));

    LoopbackHttpServer server;
    LoopbackHttpServer::Answer answer;
    answer.delayMs = AnswerDelayMs;
    answer.body = "<p>Configuration complete</p>";
    server.SetAnswer(answer);
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                              server.BaseUrl() + QStringLiteral("/configure?"));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The key must match the name the library builds from argument, iterations and real time. A
    // changed registration above needs the same change here, or the lookup yields 0 and the
    // comparison is not printed.
    const double sequential = reporter.times["BM_ConfiguratorChecks/inflight:1/iterations:5/real_time"];
    const double overlapped =
        reporter.times["BM_ConfiguratorChecks/inflight:" + std::to_string(MaxChecksInFlight) + "/iterations:5/real_time"];
    if (sequential > 0 && overlapped > 0)
        std::printf("%d candidates, answers after %d ms: one after another %.0f ms, overlapped %.0f ms: "
                    "%.2fx as fast (goal: 3x)\n",
                    Candidates, AnswerDelayMs, sequential, overlapped, sequential / overlapped);
    benchmark::Shutdown();
    return 0;
}
