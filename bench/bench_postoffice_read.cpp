// The post office read, in one run against yardsticks of the same kind of
// work in the same process:
// - the listing once the session is open (entries, the records of other post
//   offices, the progress window offscreen, the storage count) of 100,000
//   and 1,000,000 entries, against a read() + memchr line count of the same
//   directory file, in alternating pairs;
// - the password check against PKCS5_PBKDF2_HMAC called directly with the
//   store's salt and iteration count, in alternating pairs;
// then the peak memory of reads from 1,000 to 1,000,000 entries.
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"
#include "postoffice/ui/CParsingProgressDlg.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

const QString Password = QStringLiteral("bench-pass");
// The listing stores' password takes few iterations: its check is not what they time.
constexpr int ListingIterations = 1000;
QTemporaryDir* g_dir = nullptr;
QString g_passwordRecord;              // with the count of new stores
std::map<int, double> g_listingRatios; // entries: the median of listing / line count
double g_passwordRatio = 0;

// users, with one post office entry in every hundred
void MakeStore(const QString& location, int entries, const QString& record)
{
    PostOfficeStoreWriter writer(location);
    bool ok = writer.Create({1, QStringLiteral("HQ"), record}, true);
    for (int i = 0; ok && i < entries; ++i) {
        if (i % 100 == 99)
            ok = writer.AddEntry(273, QStringLiteral("PO%1 at ../PO%1").arg(i));
        else
            ok = writer.AddEntry(45, QStringLiteral("Surname%1, Given at HQ").arg(i));
    }
    if (!ok || !writer.Commit())
        std::abort();
}

QString Location(int entries)
{
    return g_dir->filePath(QStringLiteral("size%1").arg(entries));
}

// The progress window, noting when the read shows it: right after the
// session has opened.
class TimedProgressDlg : public CParsingProgressDlg {
public:
    void Show() override
    {
        shown = std::chrono::steady_clock::now();
        CParsingProgressDlg::Show();
    }
    std::chrono::steady_clock::time_point shown;
};

// Seconds of the read once the session is open; negative when the read went wrong.
double ListingSeconds(int entries)
{
    CPostOfficeReader reader(Location(entries), QStringLiteral("HQ"), Password);
    TimedProgressDlg progress;
    if (reader.Read(progress) != 0 || reader.m_nUsers != entries / 100 * 99)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.shown).count();
}

template <typename F>
double Seconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick: the lines of the directory file, counted as plainly as it gets.
qint64 CountLines(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    static char buffer[64 * 1024];
    qint64 lines = 0;
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        const char* at = buffer;
        const char* end = buffer + got;
        while ((at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at))))) {
            ++lines;
            ++at;
        }
    }
    ::close(fd);
    return lines;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ListingLineCountPairs(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const QByteArray file = QFile::encodeName(QDir(Location(entries)).filePath(PostOfficeDirectoryFile::FileName));
    const qint64 lines = entries + 4; // the comment and the header's three lines first
    std::vector<double> ratios;
    for (auto _ : state) {
        // Each side comes first in every other pair.
        const bool listingFirst = ratios.size() % 2 == 0;
        double listing = 0, count = 0;
        bool right = true;
        const auto countLines = [&] { right = CountLines(file) == lines && right; };
        if (listingFirst) {
            listing = ListingSeconds(entries);
            count = Seconds(countLines);
        } else {
            count = Seconds(countLines);
            listing = ListingSeconds(entries);
        }
        if (listing < 0 || !right) {
            state.SkipWithError("a wrong result");
            return;
        }
        ratios.push_back(listing / count);
        state.SetIterationTime(listing + count);
    }
    g_listingRatios[entries] = Median(ratios);
}

struct Record {
    QByteArray salt;
    int iterations = 0;
};

Record ParseRecord(const QString& record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    return {QByteArray::fromBase64(parts.value(2).toLatin1()), parts.value(1).toInt()};
}

void BM_PasswordCheckOpenSslPairs(benchmark::State& state)
{
    const Record record = ParseRecord(g_passwordRecord);
    const QByteArray password = Password.toUtf8();
    bool right = true;
    const auto check = [&] { right = PostOfficePassword::Verify(Password, g_passwordRecord) && right; };
    const auto direct = [&] {
        unsigned char key[32];
        right = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                  reinterpret_cast<const unsigned char*>(record.salt.constData()),
                                  int(record.salt.size()), record.iterations, EVP_sha256(), sizeof key, key)
                == 1
            && right;
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool checkFirst = ratios.size() % 2 == 0;
        const double first = checkFirst ? Seconds(check) : Seconds(direct);
        const double second = checkFirst ? Seconds(direct) : Seconds(check);
        ratios.push_back(checkFirst ? first / second : second / first);
        state.SetIterationTime(first + second);
    }
    if (!right) {
        state.SkipWithError("a wrong result");
        return;
    }
    g_passwordRatio = Median(ratios);
}

// The highest resident memory since the last reset, in kB.
long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    // -1 stands for no figure.
    return -1;
}

// Lowers VmHWM to the present resident size. Otherwise the small reads would show the peak left by
// building and reading the large store.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

}

BENCHMARK(BM_ListingLineCountPairs)->Arg(100000)->Iterations(31)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ListingLineCountPairs)->Arg(1000000)->Iterations(11)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PasswordCheckOpenSslPairs)->Iterations(11)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_passwordRecord = PostOfficePassword::Hash(Password);
    const QString listingRecord = PostOfficePassword::Hash(Password, ListingIterations);
    for (int entries : {1000, 100000, 1000000})
        MakeStore(Location(entries), entries, listingRecord);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (int entries : {1000, 100000, 1000000}) {
        ResetPeak();
        const long before = PeakKilobytes();
        const double seconds = ListingSeconds(entries);
        std::printf("peak memory reading %d entries: %.1f MB (%.1f MB before the read); listing %.1f ms\n", entries,
                    double(PeakKilobytes()) / 1024.0, double(before) / 1024.0, seconds * 1000.0);
    }
    for (const auto& [entries, ratio] : g_listingRatios) {
        std::printf("listing of %d entries against a line count, median of the pairs: %.3f\n", entries, ratio);
        if (ratio > 0)
            std::printf("RATIO postoffice-listing-%s-vs-line-count %.3f\n", entries == 100000 ? "100k" : "1m", ratio);
    }
    if (g_passwordRatio > 0)
        std::printf("RATIO password-check-vs-openssl %.3f\n", g_passwordRatio);
    benchmark::Shutdown();
    return 0;
}
