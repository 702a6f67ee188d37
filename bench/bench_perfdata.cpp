// The two readers of the performance data against yardsticks in the same run,
// at 10k, 100k, 1M and 10M rows: the start-up scan against a plain C
// fgets/atoi loop, a read()/memchr line count in this process and `mawk`
// finding the same maximum; the
// computation (checks off, every row read, none usable) against the scan.
// The machine is shared, so each figure is a median of repetitions that run
// interleaved in random order: a busy spell then falls on both sides of a
// ratio alike instead of on one of them. The computation against the scan,
// both in this process, is a median of pairs of the two run one right after
// the other: a busy spell that lasts a whole repetition still falls on both.
#include "platform/ProgressService.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SolutionComputation.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Sizes[] = {10'000, 100'000, 1'000'000, 10'000'000};
constexpr int LargestCapacity = 4999;
constexpr int Users = 2500; // of the computation, which asks for availability 2
constexpr int Repeats = 7;
// mawk takes seconds over the largest file, and no figure rests on it.
constexpr int MawkRepeats = 3;

QTemporaryDir* g_dir = nullptr;

class NullProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

QString DataDir(int rows)
{
    return g_dir->filePath(QString::number(rows)) + QLatin1Char('/');
}

QString DataPath(int rows)
{
    return DataDir(rows) + QStringLiteral("PerfData.txt");
}

// Rows shaped like the shipped data, capacities from 100 to 4,999; the rows
// that could carry the computation's users offer too low an availability.
void WriteRows(int rows)
{
    QDir().mkpath(DataDir(rows));
    QFile file(DataPath(rows));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (int i = 0; i < rows; ++i) {
        const int capacity = 100 + int((long long)i * 7919 % (LargestCapacity - 99));
        chunk += QByteArray::number(capacity);
        chunk += i % 2 ? ",Orvane Server 5200,Pentium III Xeon 550MHz,4," : ",Orvane Pro 1600,Pentium II 400MHz,1,";
        chunk += capacity >= Users ? '0' : '2';
        chunk += i % 2 ? ",4,S5200T|S5200R\n" : ",2,P1600T|NULL\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    // On disk before the first measurement, so that no write-back runs under it.
    file.flush();
    ::fsync(file.handle());
}

void BM_Scan(benchmark::State& state)
{
    const QString path = DataPath(int(state.range(0)));
    for (auto _ : state) {
        const std::optional<int> result = PerfDataFile::ScanMaxServerUsers(path);
        if (!result || *result != LargestCapacity)
            state.SkipWithError("wrong maximum");
    }
}

void BM_CLoop(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(DataPath(int(state.range(0))));
    for (auto _ : state) {
        FILE* file = std::fopen(path.constData(), "r");
        char line[1024];
        int maxUsers = 0;
        while (std::fgets(line, sizeof line, file)) {
            const int users = std::atoi(line);
            if (users > maxUsers)
                maxUsers = users;
        }
        std::fclose(file);
        if (maxUsers != LargestCapacity)
            state.SkipWithError("wrong maximum");
    }
}

void RunChild(benchmark::State& state, const QString& program, const QStringList& arguments, const QByteArray& expected)
{
    for (auto _ : state) {
        QProcess child;
        child.start(program, arguments);
        child.waitForFinished(-1);
        const QByteArray output = child.readAllStandardOutput().trimmed();
        if (!output.endsWith(expected))
            state.SkipWithError((program + QStringLiteral(" gave a wrong answer")).toUtf8().constData());
    }
}

// The least a reader of lines can do, in this process as the scan is: read()
// into one buffer of the size the scan reads at a time, and count the line
// ends with memchr.
void BM_LineCount(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QByteArray path = QFile::encodeName(DataPath(rows));
    std::vector<char> buffer(256 * 1024);
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        long long lines = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            const char* end = buffer.data() + n;
            for (const char* p = buffer.data(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
                ++lines;
        }
        ::close(fd);
        if (lines != rows)
            state.SkipWithError("wrong line count");
    }
}

void BM_Mawk(benchmark::State& state)
{
    RunChild(state, QStringLiteral("mawk"),
             {QStringLiteral("-F,"), QStringLiteral("$1+0>m{m=$1+0}END{print m}"), DataPath(int(state.range(0)))},
             QByteArray::number(LargestCapacity));
}

// Half the rows are too small, the others offer too little availability:
// every row is read and none is used. False when a row was used.
bool Compute(const QString& dir)
{
    CSizingInputs inputs(Users, 40.0);
    inputs.SetAvailability(2);
    int check = 0;
    NullProgress progress;
    ComputeSolutions(inputs, dir, 2 * LargestCapacity, check, CandidateChecker(), progress, {{}, {}, {}});
    return inputs.m_solutions.m_nCount == 0;
}

void BM_Computation(benchmark::State& state)
{
    const QString dir = DataDir(int(state.range(0)));
    for (auto _ : state) {
        if (!Compute(dir))
            state.SkipWithError("a row was used");
    }
}

constexpr int PairRows = 1'000'000;
constexpr int Pairs = 41;
double g_pairRatio = 0; // the median of the pairs' computation / scan

// Seconds that f takes.
template <typename F>
double Seconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ComputationScanPairs(benchmark::State& state)
{
    const QString dir = DataDir(PairRows);
    const QString path = DataPath(PairRows);
    bool right = true;
    const auto compute = [&] { right = Compute(dir) && right; };
    const auto scan = [&] { right = PerfDataFile::ScanMaxServerUsers(path) == LargestCapacity && right; };
    std::vector<double> ratios;
    for (auto _ : state) {
        // Each side comes first in every other pair.
        const bool computationFirst = ratios.size() % 2 == 0;
        const double first = computationFirst ? Seconds(compute) : Seconds(scan);
        const double second = computationFirst ? Seconds(scan) : Seconds(compute);
        ratios.push_back(computationFirst ? first / second : second / first);
        state.SetIterationTime(first + second);
    }
    if (!right) {
        state.SkipWithError("a wrong result");
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    g_pairRatio = ratios[ratios.size() / 2];
}

// Real time throughout: the yardsticks that are child processes spend theirs outside this one.
void Sized(benchmark::internal::Benchmark* b)
{
    for (int rows : Sizes)
        b->Arg(rows);
    b->ArgName("rows")->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->ReportAggregatesOnly(true);
}

// A short warm-up first, so that no side meets a file that has dropped out of the cache.
void Repeated(benchmark::internal::Benchmark* b)
{
    Sized(b);
    b->MinWarmUpTime(0.1)->Repetitions(Repeats);
}

void MawkRepeated(benchmark::internal::Benchmark* b)
{
    Sized(b);
    b->Repetitions(MawkRepeats);
}

}

BENCHMARK(BM_Scan)->Apply(Repeated);
BENCHMARK(BM_CLoop)->Apply(Repeated);
BENCHMARK(BM_LineCount)->Apply(Repeated);
BENCHMARK(BM_Mawk)->Apply(MawkRepeated);
BENCHMARK(BM_Computation)->Apply(Repeated);
BENCHMARK(BM_ComputationScanPairs)->Unit(benchmark::kMillisecond)->Iterations(Pairs)->UseManualTime();

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    for (int rows : Sizes)
        WriteRows(rows);

    // Interleaved unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The median of a benchmark's repetitions at one size, 0 when it did not run.
    const auto time = [&](const char* name, int rows) {
        const std::string prefix = std::string(name) + "/rows:" + std::to_string(rows) + "/";
        const std::string suffix = "_median";
        for (const auto& [run, value] : reporter.times) {
            if (run.starts_with(prefix) && run.ends_with(suffix))
                return value;
        }
        return 0.0;
    };
    const auto ratio = [&](const char* label, const char* project, const char* yardstick, int rows) {
        const double a = time(project, rows);
        const double b = time(yardstick, rows);
        if (a > 0 && b > 0)
            std::printf("%s %d rows: %.3f\n", label, rows, a / b);
        return a > 0 && b > 0 ? a / b : 0.0;
    };
    std::map<std::string, double> figures;
    for (int rows : Sizes) {
        ratio("scan vs C loop", "BM_Scan", "BM_CLoop", rows);
        const double scanVsLines = ratio("scan vs line count", "BM_Scan", "BM_LineCount", rows);
        ratio("scan vs mawk", "BM_Scan", "BM_Mawk", rows);
        ratio("computation vs scan", "BM_Computation", "BM_Scan", rows);
        ratio("computation vs mawk", "BM_Computation", "BM_Mawk", rows);
        if (rows == 1'000'000) {
            figures["scan-1m-vs-line-count"] = scanVsLines;
            figures["computation-1m-vs-scan"] = g_pairRatio;
            if (g_pairRatio > 0)
                std::printf("computation vs scan %d rows, median of %d pairs: %.3f\n", rows, Pairs, g_pairRatio);
        } else if (rows == 10'000'000) {
            figures["scan-10m-vs-line-count"] = scanVsLines;
        }
    }
    for (const auto& [name, value] : figures) {
        if (value > 0)
            std::printf("RATIO %s %.3f\n", name.c_str(), value);
    }
    benchmark::Shutdown();
    return 0;
}
