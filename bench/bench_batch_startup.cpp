// A batch run of the shipped example against the start-up of a minimal Qt Core
// program, both as real processes; and the batch run's peak memory over 10M
// performance data rows against 10k rows.
#include "RatioReporter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string Example = SIZER_SOURCE_DIR "/data/offline.answers.ini";

struct Ended {
    int status = -1;
    long maxRssKB = 0;
};

// Runs a program with its output thrown away, in dir, and waits for it.
Ended RunProgram(const std::vector<std::string>& arguments, const QString& dir)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray cwd = QFile::encodeName(dir);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.constData());
    pid_t pid = 0;
    Ended ended;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        rusage usage {};
        int status = 0;
        if (wait4(pid, &status, 0, &usage) == pid) {
            ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ended.maxRssKB = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return ended;
}

QTemporaryDir* g_workDir = nullptr;

void BM_MinimalQtCore(benchmark::State& state)
{
    for (auto _ : state) {
        if (RunProgram({MINIMAL_QTCORE}, g_workDir->path()).status != 0)
            state.SkipWithError("the minimal program failed");
    }
}

void BM_BatchRun(benchmark::State& state)
{
    for (auto _ : state) {
        if (RunProgram({SIZER_EXECUTABLE, "--answers", Example, "--no-check"}, g_workDir->path()).status != 0)
            state.SkipWithError("the batch run failed");
    }
}

// Rows that never qualify for the example's Business Critical sizing, so that
// the computation reads every one of them.
void WriteData(const QString& dir, long rows)
{
    QDir source(QStringLiteral(SIZER_SOURCE_DIR "/data"));
    for (const char* name : {"qv_logo.gif", "ReportTemp.htm"})
        QFile::copy(source.filePath(QString::fromLatin1(name)), dir + QLatin1Char('/') + QString::fromLatin1(name));
    QFile file(dir + QStringLiteral("/PerfData.txt"));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (long i = 0; i < rows; ++i) {
        chunk += QByteArray::number(100 + i % 4900);
        chunk += ",Orvane Pro 1500,Pentium II 350MHz,1,0,2,P1500T|P1500R\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

long PeakMemoryKB(long rows)
{
    QTemporaryDir dir;
    WriteData(dir.path(), rows);
    const Ended ended = RunProgram({SIZER_EXECUTABLE, "--answers", Example, "--no-check"}, dir.path());
    // No row qualifies: exit code 1, after every row was read.
    if (ended.status != 1) {
        std::fprintf(stderr, "the batch run over %ld rows ended with %d\n", rows, ended.status);
        std::abort();
    }
    return ended.maxRssKB;
}

}

BENCHMARK(BM_MinimalQtCore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BatchRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // No data files here: they come from the source tree; the profile from a fresh home.
    QTemporaryDir workDir;
    g_workDir = &workDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir.path() + QStringLiteral("/config")));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        qunsetenv(name);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double minimal = reporter.times["BM_MinimalQtCore/min_time:2.000"];
    const double batch = reporter.times["BM_BatchRun/min_time:2.000"];
    if (minimal > 0 && batch > 0) {
        std::printf("batch run %.1f ms, minimal Qt Core program %.1f ms (goal: at most 1.5x)\n", batch, minimal);
        std::printf("RATIO batch-vs-minimal-qtcore %.3f\n", batch / minimal);
    }

    const long small = PeakMemoryKB(10000);
    const long large = PeakMemoryKB(10000000);
    std::printf("batch run peak memory: %ld kB over 10k rows, %ld kB over 10M rows (goal: flat)\n", small, large);
    std::printf("RATIO batch-rss-10M-vs-10k-rows %.3f\n", double(large) / double(small));
    benchmark::Shutdown();
    return 0;
}
