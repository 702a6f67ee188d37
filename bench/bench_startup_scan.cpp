// The start-up scan of a 1,000,000-row performance data file against
// awk -F, '$1>m{m=$1}END{print m}' on the same file, in one run.
#include "sizing/PerfDataFile.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString g_dataPath;

// The largest first field is 4999 whenever rows is at least 4900: 7919 and 4900 share no factor,
// so the remainders run through 0 to 4899 once in every 4900 rows. Both benchmarks check for that
// figure.
void WriteRows(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (int i = 0; i < rows; ++i) {
        // Rows 0, 1 and 2 get 100, 3119 and 1238. The product is taken in long long because it
        // reaches about 7.9 billion at a million rows, past the range of int.
        chunk += QByteArray::number(100 + int((long long)i * 7919 % 4900));
        chunk += ",Orvane Server 5200,Pentium III Xeon 550MHz,4,2,4,S5200T|S5200R\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // Writes the rows gathered since the last full chunk, which would otherwise be missing from
    // the file.
    file.write(chunk);
}

void BM_StartupScan(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<int> result = PerfDataFile::ScanMaxServerUsers(g_dataPath);
        benchmark::DoNotOptimize(result);
        if (!result || *result != 4999)
            state.SkipWithError("wrong maximum");
    }
}

void BM_Awk(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess awk;
        awk.start(QStringLiteral("awk"), {QStringLiteral("-F,"), QStringLiteral("$1>m{m=$1}END{print m}"), g_dataPath});
        awk.waitForFinished(-1);
        if (awk.readAllStandardOutput().trimmed() != "4999")
            state.SkipWithError("awk gave a wrong maximum");
    }
}

}

BENCHMARK(BM_StartupScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Awk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_dataPath = dir.filePath(QStringLiteral("PerfData.txt"));
    WriteRows(g_dataPath, 1000000);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the MinTime setting to the run's name, so changing MinTime(2.0) above
    // means changing these keys too.
    const double scan = reporter.times["BM_StartupScan/min_time:2.000"];
    const double awk = reporter.times["BM_Awk/min_time:2.000"];
    if (scan > 0 && awk > 0)
        std::printf("start-up scan %.1f ms, awk %.1f ms: the scan is %.2fx as fast (goal: 2x)\n", scan, awk, awk / scan);
    benchmark::Shutdown();
    return 0;
}
