// The computation with the "Sizer Progress" window against the same
// computation with a null progress sink, at 10,000, 1M and 10M rows, under
// the offscreen platform and, when Xvfb is installed, on a virtual X server.
// As the solution list page does it, one window is made once and shown and
// hidden for each computation. Each platform runs in a child process of its
// own; each figure is the median of pairs of the two computations taken one
// right after the other, in turns, so that a busy spell of the shared machine
// falls on both alike. The ratios are the worse platform's; the fixed cost of
// the window is what it adds to a 10,000-row computation on X, against one
// frame of a 60 Hz screen.
#include "VirtualDisplay.h"

#include "platform/ProgressService.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Size {
    const char* name;
    int rows;
    int pairs;
};
// Enough pairs for the medians to stand still, within a minute a platform.
constexpr Size Sizes[] = {{"10k", 10'000, 1'001}, {"1m", 1'000'000, 21}, {"10m", 10'000'000, 5}};
constexpr double FrameMs = 1000.0 / 60;

class NullProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

// No row carries the users on one server: every row is read.
void WriteRows(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (int i = 0; i < rows; ++i) {
        chunk += QByteArray::number(100 + i % 900) + ",Orvane Server 5200,Pentium III Xeon 550MHz,4,2,4,S5200T|S5200R\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// Milliseconds of one computation; aborts when a row was used. The events
// that the window's last showing left behind are handled first, untimed, as
// the wizard's event loop does between two computations.
double Timed(const QString& dataDir, ProgressService& progress)
{
    QCoreApplication::processEvents();
    CSizingInputs inputs(1000, 40.0);
    int check = 0;
    QElapsedTimer timer;
    timer.start();
    ComputeSolutions(inputs, dataDir, 1000, check, CandidateChecker(), progress, {{}, {}, {}});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (inputs.m_solutions.m_nCount != 0)
        std::abort();
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One platform, in this process: prints "FIGURE <name> <value>" lines.
int RunPlatform()
{
    QTemporaryDir dir;
    CSizerProgressDlg window;
    NullProgress none;
    for (const Size& size : Sizes) {
        const QString dataDir = dir.filePath(QLatin1String(size.name)) + QLatin1Char('/');
        QDir().mkpath(dataDir);
        WriteRows(dataDir + QStringLiteral("PerfData.txt"), size.rows);
        // The first computation makes the native window and warms the file cache.
        Timed(dataDir, window);
        Timed(dataDir, none);
        std::vector<double> with, without, ratios, added;
        for (int i = 0; i < size.pairs; ++i) {
            const bool windowFirst = i % 2 == 0;
            const double first = windowFirst ? Timed(dataDir, window) : Timed(dataDir, none);
            const double second = windowFirst ? Timed(dataDir, none) : Timed(dataDir, window);
            with.push_back(windowFirst ? first : second);
            without.push_back(windowFirst ? second : first);
            ratios.push_back(with.back() / without.back());
            added.push_back(with.back() - without.back());
        }
        std::printf("%s: %d rows, medians of %d pairs: with the window %.3f ms, with none %.3f ms, added %.3f ms\n",
                    qPrintable(QApplication::platformName()), size.rows, size.pairs, Median(with), Median(without),
                    Median(added));
        std::printf("FIGURE ratio-%s %.4f\nFIGURE added-ms-%s %.4f\n", size.name, Median(ratios), size.name,
                    Median(added));
        std::fflush(stdout);
        QFile::remove(dataDir + QStringLiteral("PerfData.txt"));
    }
    return 0;
}

// Runs this program for one platform and gathers its figures; empty when it failed.
std::map<std::string, double> Measure(const QString& program, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--platform-run")});
    std::map<std::string, double> figures;
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::printf("%s: the run failed; no figures\n", qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
        return figures;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "FIGURE")
            figures[parts[1].toStdString()] = parts[2].toDouble();
        else if (!line.isEmpty())
            std::printf("%s\n", line.constData());
    }
    return figures;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--platform-run") {
        QApplication application(argc, argv);
        return RunPlatform();
    }

    const QString program = QString::fromLocal8Bit(argv[0]);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment offscreen = environment;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<std::map<std::string, double>> platforms{Measure(program, offscreen)};
    std::map<std::string, double> x11;
    VirtualDisplay display;
    if (!display.Display().isEmpty()) {
        QProcessEnvironment onX = environment;
        onX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        onX.insert(QStringLiteral("DISPLAY"), display.Display());
        x11 = Measure(program, onX);
        platforms.push_back(x11);
    } else {
        std::printf("Xvfb: not available; no figures\n");
    }

    for (const char* size : {"1m", "10m"}) {
        double worst = 0;
        for (const auto& figures : platforms) {
            const auto ratio = figures.find(std::string("ratio-") + size);
            if (ratio != figures.end())
                worst = std::max(worst, ratio->second);
        }
        if (worst > 0)
            std::printf("RATIO progress-window-%s-vs-none %.3f\n", size, worst);
    }
    if (const auto added = x11.find("added-ms-10k"); added != x11.end())
        std::printf("RATIO progress-window-fixed-ms-vs-frame %.3f\n", added->second / FrameMs);
    return 0;
}
