// The computation over 10,000 rows with the "Sizer Progress" window shown
// (offscreen) against the same computation with a null progress sink, in one
// run. The ratio comes from pairs of the two taken one right after the other,
// in turns, so that a busy spell of the shared machine falls on both alike.
#include "platform/ProgressService.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rows = 10'000;
constexpr int Pairs = 2'000;
QString g_dataDir;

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

// As the solution list page does it: a progress window of its own for each
// computation. Returns false when a row was used.
template <typename Progress>
bool Compute()
{
    Progress progress;
    CSizingInputs inputs(1000, 40.0);
    int check = 0;
    ComputeSolutions(inputs, g_dataDir, 1000, check, CandidateChecker(), progress, {{}, {}, {}});
    return inputs.m_solutions.m_nCount == 0;
}

template <typename Progress>
void BM_Compute(benchmark::State& state)
{
    for (auto _ : state)
        if (!Compute<Progress>())
            state.SkipWithError("a row was used");
}

// Seconds of one computation.
template <typename Progress>
double Timed(bool& used)
{
    const auto start = std::chrono::steady_clock::now();
    used = !Compute<Progress>() || used;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double withMs = 0;
    double withoutMs = 0;
    double ratio = 0; // the median of the pairs' ratios
} g_figures;

void BM_Pairs(benchmark::State& state)
{
    std::vector<double> with, without, ratios;
    bool used = false;
    for (auto _ : state) {
        // Each side comes first in every other pair.
        const bool windowFirst = with.size() % 2 == 0;
        const double first = windowFirst ? Timed<CSizerProgressDlg>(used) : Timed<NullProgress>(used);
        const double second = windowFirst ? Timed<NullProgress>(used) : Timed<CSizerProgressDlg>(used);
        with.push_back(windowFirst ? first : second);
        without.push_back(windowFirst ? second : first);
        ratios.push_back(with.back() / without.back());
        state.SetIterationTime(first + second);
    }
    if (used) {
        state.SkipWithError("a row was used");
        return;
    }
    g_figures = {Median(with) * 1000, Median(without) * 1000, Median(ratios)};
}

}

BENCHMARK(BM_Compute<NullProgress>)->Name("BM_WithoutWindow")->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Compute<CSizerProgressDlg>)->Name("BM_WithWindow")->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Pairs)->Unit(benchmark::kMillisecond)->Iterations(Pairs)->UseManualTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    g_dataDir = dir.path() + QLatin1Char('/');
    WriteRows(g_dataDir + QStringLiteral("PerfData.txt"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_figures.ratio > 0) {
        std::printf("%d rows, medians of %d pairs: with the window %.3f ms, without a window %.3f ms\n", Rows, Pairs,
                    g_figures.withMs, g_figures.withoutMs);
        std::printf("RATIO progress-window-vs-none %.3f\n", g_figures.ratio);
    }
    benchmark::Shutdown();
    return 0;
}
