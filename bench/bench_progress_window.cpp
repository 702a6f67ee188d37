// The computation over 10,000 rows with the "Sizer Progress" window shown
// (offscreen) against the same computation with a null progress sink, in one
// run: repetitions of the two taken in random turns, compared by their medians.
#include "platform/ProgressService.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 10'000;
constexpr int Repetitions = 21;
QString g_dataDir;

// The median real time of the repetitions of a benchmark, 0 when it did not run.
double Median(const RatioReporter& reporter, const std::string& name)
{
    for (const auto& [run, time] : reporter.times)
        if (run.rfind(name + '/', 0) == 0 && run.size() > 7 && run.compare(run.size() - 7, 7, "_median") == 0)
            return time;
    return 0;
}

class NullProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

// No row carries the users on one server: every row is read.
void WriteRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    for (int i = 0; i < Rows; ++i)
        file.write(QByteArray::number(100 + i % 900) + ",Orvane Server 5200,Pentium III Xeon 550MHz,4,2,4,S5200T|S5200R\n");
}

// As the solution list page does it: a progress window of its own for each computation.
template <typename Progress>
void BM_Compute(benchmark::State& state)
{
    for (auto _ : state) {
        Progress progress;
        CSizingInputs inputs(1000, 40.0);
        int check = 0;
        ComputeSolutions(inputs, g_dataDir, 1000, check, CandidateChecker(), progress, {{}, {}, {}});
        if (inputs.m_solutions.m_nCount != 0)
            state.SkipWithError("a row was used");
    }
}

}

BENCHMARK(BM_Compute<NullProgress>)
    ->Name("BM_WithoutWindow")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(BM_Compute<CSizerProgressDlg>)
    ->Name("BM_WithWindow")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly()
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    g_dataDir = dir.path() + QLatin1Char('/');
    WriteRows(g_dataDir + QStringLiteral("PerfData.txt"));

    // The repetitions of both sides alternate, so that a busy spell of the
    // machine falls on both alike; flags given on the command line still win.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double without = Median(reporter, "BM_WithoutWindow");
    const double with = Median(reporter, "BM_WithWindow");
    if (without > 0 && with > 0) {
        std::printf("%d rows, medians of %d repetitions: without a window %.3f ms, with the window %.3f ms\n", Rows,
                    Repetitions, without, with);
        std::printf("RATIO progress-window-vs-none %.3f\n", with / without);
    }
    benchmark::Shutdown();
    return 0;
}
