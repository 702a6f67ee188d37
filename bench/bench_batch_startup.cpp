// A batch run of the shipped example against the start-up of a minimal Qt Core
// program, both as real processes, in pairs that take turns on which runs
// first, so that a busy spell of the shared machine falls on both; and the
// batch run's peak memory over 10M performance data rows against 10k rows.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

constexpr int Pairs = 101;

// Milliseconds of one run; negative when it did not end as expected.
double TimedRun(const std::vector<std::string>& arguments, const QString& dir, int expected)
{
    const auto start = std::chrono::steady_clock::now();
    const Ended ended = RunProgram(arguments, dir);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ended.status == expected ? ms : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

int main()
{
    // No data files here: they come from the source tree; the profile from a fresh home.
    QTemporaryDir workDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir.path() + QStringLiteral("/config")));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        qunsetenv(name);

    const std::vector<std::string> batchRun{SIZER_EXECUTABLE, "--answers", Example, "--no-check"};
    const std::vector<std::string> minimalRun{MINIMAL_QTCORE};
    // One of each first: both meet a warm file cache.
    bool failed = TimedRun(batchRun, workDir.path(), 0) < 0 || TimedRun(minimalRun, workDir.path(), 0) < 0;
    std::vector<double> batch, minimal, ratios;
    for (int i = 0; i < Pairs && !failed; ++i) {
        const bool batchFirst = i % 2 == 0;
        const double first = batchFirst ? TimedRun(batchRun, workDir.path(), 0) : TimedRun(minimalRun, workDir.path(), 0);
        const double second = batchFirst ? TimedRun(minimalRun, workDir.path(), 0) : TimedRun(batchRun, workDir.path(), 0);
        failed = first < 0 || second < 0;
        batch.push_back(batchFirst ? first : second);
        minimal.push_back(batchFirst ? second : first);
        ratios.push_back(batch.back() / minimal.back());
    }
    if (failed) {
        std::printf("a run failed; no figure\n");
    } else {
        std::printf("medians of %d pairs: batch run %.2f ms, minimal Qt Core program %.2f ms\n", Pairs, Median(batch),
                    Median(minimal));
        std::printf("RATIO batch-vs-minimal-qtcore %.3f\n", Median(ratios));
    }

    const long small = PeakMemoryKB(10000);
    const long large = PeakMemoryKB(10000000);
    std::printf("batch run peak memory: %ld kB over 10k rows, %ld kB over 10M rows (goal: flat)\n", small, large);
    std::printf("RATIO batch-rss-10M-vs-10k-rows %.3f\n", double(large) / double(small));
    return 0;
}
