// Reading a post office of 100,000 entries through the reader, with its
// progress window (offscreen), against wc -l of the same directory file, in
// one run; then the peak memory of reads from 1,000 to 1,000,000 entries.
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficeLibrary.h"
#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"
#include "postoffice/ui/CParsingProgressDlg.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString Password = QStringLiteral("bench-pass");
QString g_location;
// Hashed once in main and shared by all stores, because the hash is slow.
QString g_passwordRecord;

// users, with one post office entry in every hundred
void MakeStore(const QString& location, int entries)
{
    PostOfficeStoreWriter writer(location);
    bool ok = writer.Create({1, QStringLiteral("HQ"), g_passwordRecord}, true);
    for (int i = 0; ok && i < entries; ++i) {
        // The last of each hundred is a post office: 100,000 entries hold 1,000 post offices and
        // 99,000 users, the count BM_ReadPostOffice expects.
        if (i % 100 == 99)
            ok = writer.AddEntry(273, QStringLiteral("PO%1 at ../PO%1").arg(i));
        else
            ok = writer.AddEntry(45, QStringLiteral("Surname%1, Given at HQ").arg(i));
    }
    // The first failed entry ends the loop and skips the commit; no benchmark runs on a partial
    // store.
    if (!ok || !writer.Commit())
        std::abort();
}

// Returns the number of users, or -1 when the read fails. Reader and progress window are made anew
// on each call, so their cost is part of the measured time.
int ReadStore(const QString& location)
{
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    CParsingProgressDlg progress;
    if (reader.Read(progress) != 0)
        return -1;
    return reader.m_nUsers;
}

void BM_ReadPostOffice(benchmark::State& state)
{
    for (auto _ : state) {
        const int users = ReadStore(g_location);
        if (users != 99000)
            state.SkipWithError("wrong user count");
    }
}

// The same read less the opening of the session, which the password's slow
// hash dominates: the directory listed and every entry read.
void BM_ListEntries(benchmark::State& state)
{
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    for (auto _ : state) {
        // Opening the session and the directory stays outside the timing.
        state.PauseTiming();
        quint32 session = 0, directory = 0;
        if (library.VimOpenPostOffice(g_location, QStringLiteral("HQ"), Password, session) != 0
            || library.VimOpenDirectory(session, QString(), directory) != 0)
            state.SkipWithError("cannot open");
        state.ResumeTiming();
        quint64 position = 0;
        PostOfficeLibrary::EntryRefs refs {};
        PostOfficeLibrary::Entry entry;
        quint16 count = 0;
        int entries = 0;
        do {
            // count goes in as the room in refs and comes back as the number of entries listed,
            // while position carries the place from one call to the next. A batch that is not full
            // ends the loop. If the total is an exact multiple of ListBatch, one more call returns
            // an empty batch.
            count = PostOfficeLibrary::ListBatch;
            library.VimListEntries(directory, position, refs, count);
            for (int i = 0; i < count; ++i)
                entries += library.VimReadEntry(directory, refs[i], entry) == 0 ? 1 : 0;
        } while (count == PostOfficeLibrary::ListBatch);
        // The timer runs again here, so closing the session is counted with the listing.
        library.VimClosePostOffice(session);
        // Users and post offices both count here, hence 100,000 and not 99,000.
        if (entries != 100000)
            state.SkipWithError("wrong entry count");
    }
}

void BM_WcLines(benchmark::State& state)
{
    // The directory file of the very store that BM_ReadPostOffice reads.
    const QString file = QDir(g_location).filePath(PostOfficeDirectoryFile::FileName);
    for (auto _ : state) {
        QProcess wc;
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), file});
        wc.waitForFinished(-1);
        if (wc.exitCode() != 0)
            state.SkipWithError("wc failed");
    }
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

// MinTime becomes part of the benchmark's name, which main uses as its key.
BENCHMARK(BM_ReadPostOffice)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// A fixed count, because a minimum time would look only at the timed part and repeat the slow,
// untimed opening many more times.
BENCHMARK(BM_ListEntries)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    // Needed before the first MakeStore, which puts the record into the store.
    g_passwordRecord = PostOfficePassword::Hash(Password);
    g_location = dir.filePath(QStringLiteral("HQ"));
    MakeStore(g_location, 100000);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.times["BM_ReadPostOffice/min_time:3.000"];
    const double wc = reporter.times["BM_WcLines/min_time:2.000"];

    // A benchmark left out on the command line has no entry, and the lookup gives 0.
    const double listing = reporter.times["BM_ListEntries/iterations:5"];
    std::printf("read of 100,000 entries %.1f ms (listing and reading the entries alone %.1f ms); wc -l %.1f ms\n",
                read, listing, wc);

    for (int entries : {1000, 100000, 1000000}) {
        const QString location = dir.filePath(QStringLiteral("size%1").arg(entries));
        MakeStore(location, entries);
        // Reset after the store is built, so that the writer's memory does not count as the
        // reader's.
        ResetPeak();
        // Memory kept from earlier work is still resident after the reset. The growth from this
        // figure to the peak belongs to the read.
        const long before = PeakKilobytes();
        ReadStore(location);
        std::printf("peak memory reading %d entries: %.1f MB (%.1f MB before the read)\n", entries,
                    double(PeakKilobytes()) / 1024.0, double(before) / 1024.0);
    }
    if (read > 0 && wc > 0)
        std::printf("RATIO postoffice-read-100k-vs-wc %.2f\n", read / wc);
    benchmark::Shutdown();
    return 0;
}
