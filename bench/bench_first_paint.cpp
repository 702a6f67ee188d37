// Start to first paint and peak memory of the sizer against a minimal Qt
// Widgets program, in one run: runs alternate between the two, under the
// offscreen platform, when Xvfb is installed on a virtual X server, and when
// weston is installed natively on its headless Wayland backend; on each
// platform once as the system places them and once with both pinned to the
// same single processor (taskset), where no thread can hide work.
// Both are timed from outside, from starting the process to the line it
// writes once its first window has painted; peak memory is the process's
// VmHWM at that moment. Each figure is the worst platform's.
#include "HeadlessCompositor.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <sched.h>

namespace {

// Enough for the medians to stand still on a shared machine.
constexpr int Pairs = 31;

struct Sample {
    double ms;
    double peakKiB;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double PeakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// How the programs are started: as they are, or through taskset on one processor.
struct Launch {
    QString program;
    QStringList arguments;
};

Launch Launched(const QString& program, const QString& pinning)
{
    if (pinning.isEmpty())
        return {program, {QStringLiteral("--benchmark-first-paint")}};
    return {QStandardPaths::findExecutable(QStringLiteral("taskset")),
            {QStringLiteral("-c"), pinning, program, QStringLiteral("--benchmark-first-paint")}};
}

// The last processor this benchmark may use, for the pinned runs; empty when
// taskset is missing or there is only one (the unpinned runs already are on one).
QString OneProcessor()
{
    cpu_set_t allowed;
    if (QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()
        || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return {};
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &allowed))
            return QString::number(cpu);
    }
    return {};
}

std::optional<Sample> Run(const Launch& launch, const QProcessEnvironment& environment, const QString& workDir)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(launch.program, launch.arguments);
    QByteArray output;
    while (!output.contains("first-paint\n")) {
        if (!child.waitForReadyRead(20000)) {
            child.kill();
            child.waitForFinished();
            return std::nullopt;
        }
        output += child.readAllStandardOutput();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double peak = PeakKiB(child.processId());
    // Ended as a desktop ends a program: the next start finds nothing of a
    // killed one to clear away.
    child.terminate();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
    return Sample{ms, peak};
}

struct Figures {
    double sizerMs, minimalMs, sizerKiB, minimalKiB;
};

// pinning: the processor both run on, or empty to leave them to the system.
std::optional<Figures> Measure(const QString& platform, const QProcessEnvironment& environment, const QString& workDir,
                               const QString& pinning)
{
    const Launch sizer = Launched(QStringLiteral(SIZER_EXECUTABLE), pinning);
    const Launch minimal = Launched(QStringLiteral(MINIMAL_QT_EXECUTABLE), pinning);
    // One run each first: the sizer seeds its profile, both warm the file cache.
    if (!Run(sizer, environment, workDir) || !Run(minimal, environment, workDir)) {
        std::printf("%s: a program did not paint; no figures\n", qPrintable(platform));
        return std::nullopt;
    }
    std::vector<double> sizerMs, minimalMs, sizerKiB, minimalKiB;
    for (int i = 0; i < Pairs; ++i) {
        // Alternating, so that a change of load on the machine falls on both.
        const std::optional<Sample> a = i % 2 ? Run(minimal, environment, workDir) : Run(sizer, environment, workDir);
        const std::optional<Sample> b = i % 2 ? Run(sizer, environment, workDir) : Run(minimal, environment, workDir);
        if (!a || !b)
            return std::nullopt;
        const Sample& s = i % 2 ? *b : *a;
        const Sample& m = i % 2 ? *a : *b;
        sizerMs.push_back(s.ms);
        minimalMs.push_back(m.ms);
        sizerKiB.push_back(s.peakKiB);
        minimalKiB.push_back(m.peakKiB);
    }
    const Figures f{Median(sizerMs), Median(minimalMs), Median(sizerKiB), Median(minimalKiB)};
    std::printf("%s, medians of %d pairs: first paint %.1f ms against %.1f ms (%.3fx), peak memory %.0f KiB "
                "against %.0f KiB (%.3fx)\n",
                qPrintable(platform), Pairs, f.sizerMs, f.minimalMs, f.sizerMs / f.minimalMs, f.sizerKiB, f.minimalKiB,
                f.sizerKiB / f.minimalKiB);
    return f;
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    QTemporaryDir work;
    for (const char* name : {"PerfData.txt", "ReportTemp.htm", "qv_logo.gif"})
        QFile::copy(QStringLiteral(SIZER_DATA_DIR "/") + QLatin1String(name), work.filePath(QLatin1String(name)));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("TEMP"), home.path());
    environment.remove(QStringLiteral("TESSALINE_SIZER_ANSWERS"));

    struct Platform {
        QString name;
        QProcessEnvironment environment;
    };
    std::vector<Platform> platforms;
    QProcessEnvironment offscreen = environment;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    platforms.push_back({QStringLiteral("offscreen"), offscreen});
    VirtualDisplay display;
    if (!display.Display().isEmpty()) {
        QProcessEnvironment x11 = environment;
        x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x11.insert(QStringLiteral("DISPLAY"), display.Display());
        platforms.push_back({QStringLiteral("Xvfb"), x11});
    } else {
        std::printf("Xvfb: not available; no figures\n");
    }
    HeadlessCompositor compositor;
    if (!compositor.RuntimeDir().isEmpty()) {
        QProcessEnvironment wayland = environment;
        wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("bench"));
        wayland.insert(QStringLiteral("XDG_RUNTIME_DIR"), compositor.RuntimeDir());
        wayland.remove(QStringLiteral("DISPLAY"));
        platforms.push_back({QStringLiteral("Wayland"), wayland});
    } else {
        std::printf("Wayland: weston not available; no figures\n");
    }

    const QString processor = OneProcessor();
    if (processor.isEmpty())
        std::printf("one processor: taskset or a second processor is missing; no pinned figures\n");
    double paint = 0;
    double memory = 0;
    double pinnedPaint = 0;
    for (const Platform& platform : platforms) {
        if (const std::optional<Figures> f = Measure(platform.name, platform.environment, work.path(), {})) {
            paint = std::max(paint, f->sizerMs / f->minimalMs);
            memory = std::max(memory, f->sizerKiB / f->minimalKiB);
        }
        if (processor.isEmpty())
            continue;
        const QString name = platform.name + QStringLiteral(" on processor ") + processor;
        if (const std::optional<Figures> f = Measure(name, platform.environment, work.path(), processor))
            pinnedPaint = std::max(pinnedPaint, f->sizerMs / f->minimalMs);
    }
    if (paint > 0)
        std::printf("RATIO first-paint-vs-minimal-qt %.3f\n", paint);
    if (pinnedPaint > 0)
        std::printf("RATIO first-paint-1cpu-vs-minimal-qt %.3f\n", pinnedPaint);
    if (memory > 0)
        std::printf("RATIO peak-memory-vs-minimal-qt %.3f\n", memory);
    return 0;
}
