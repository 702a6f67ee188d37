// Start to first paint and peak memory of the sizer against a minimal Qt
// Widgets program, in one run: runs alternate between the two, under the
// offscreen platform, when Xvfb is installed on a virtual X server, and when
// weston is installed natively on its headless Wayland backend. Both are timed
// from outside, from starting the process to the line it writes once its first
// window has painted; peak memory is the process's VmHWM at that moment.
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

std::optional<Sample> Run(const QString& program, const QProcessEnvironment& environment, const QString& workDir)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {QStringLiteral("--benchmark-first-paint")});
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
    child.kill();
    child.waitForFinished();
    return Sample{ms, peak};
}

struct Figures {
    double sizerMs, minimalMs, sizerKiB, minimalKiB;
};

std::optional<Figures> Measure(const char* platform, const QProcessEnvironment& environment, const QString& workDir)
{
    const QString sizer = QStringLiteral(SIZER_EXECUTABLE);
    const QString minimal = QStringLiteral(MINIMAL_QT_EXECUTABLE);
    // One run each first: the sizer seeds its profile, both warm the file cache.
    if (!Run(sizer, environment, workDir) || !Run(minimal, environment, workDir)) {
        std::printf("%s: a program did not paint; no figures\n", platform);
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
                platform, Pairs, f.sizerMs, f.minimalMs, f.sizerMs / f.minimalMs, f.sizerKiB, f.minimalKiB,
                f.sizerKiB / f.minimalKiB);
    return f;
}

// A virtual X server for the runs, or none when Xvfb is not installed.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: the server writes its display number once it accepts clients.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// A headless Wayland compositor for the runs, or none when weston is not installed.
class HeadlessCompositor {
public:
    HeadlessCompositor()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty() || !m_runtime.isValid())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=bench"),
                                QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + m_runtime.filePath(QStringLiteral("log"))});
        // The socket is there once the compositor accepts clients.
        for (int i = 0; i < 100 && !QFile::exists(m_runtime.filePath(QStringLiteral("bench"))); ++i)
            m_server.waitForFinished(100);
        if (QFile::exists(m_runtime.filePath(QStringLiteral("bench"))))
            m_runtimeDir = m_runtime.path();
    }
    ~HeadlessCompositor()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    // The runtime directory that holds the compositor's socket "bench"; empty without one.
    QString RuntimeDir() const { return m_runtimeDir; }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_runtimeDir;
};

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

    std::vector<Figures> measured;
    QProcessEnvironment offscreen = environment;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (const std::optional<Figures> f = Measure("offscreen", offscreen, work.path()))
        measured.push_back(*f);

    VirtualDisplay display;
    if (!display.Display().isEmpty()) {
        QProcessEnvironment x11 = environment;
        x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x11.insert(QStringLiteral("DISPLAY"), display.Display());
        if (const std::optional<Figures> f = Measure("Xvfb", x11, work.path()))
            measured.push_back(*f);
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
        if (const std::optional<Figures> f = Measure("Wayland", wayland, work.path()))
            measured.push_back(*f);
    } else {
        std::printf("Wayland: weston not available; no figures\n");
    }

    // The worse platform stands for the figure.
    double paint = 0;
    double memory = 0;
    for (const Figures& f : measured) {
        paint = std::max(paint, f.sizerMs / f.minimalMs);
        memory = std::max(memory, f.sizerKiB / f.minimalKiB);
    }
    if (paint > 0)
        std::printf("RATIO first-paint-vs-minimal-qt %.3f\n", paint);
    if (memory > 0)
        std::printf("RATIO peak-memory-vs-minimal-qt %.3f\n", memory);
    return 0;
}
