/*
 * Tests the reading of post office stores at two levels: the library's Vim calls (open a post
 * office, open its directory, list in batches of up to 20, read single references, close) and
 * CPostOfficeReader, whose Read returns 0 or 1 and leaves status, counts, storage and discovered
 * offices in its fields. The stores are real files that TestStores writes under a home made anew
 * for each test row, and several tests then damage or extend them by hand. RecordingProgress
 * stands in for the window, so steps and bar positions can be compared as lists. Closing a session
 * also ends the directory handle opened from it.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "TestStores.h"
#include "postoffice/CDirectorySize.h"
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficeLibrary.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The wrong-password row differs from this in the case of one letter, which shows that the check
// minds case. wrongPasswordLeavesNoTrace searches files for this text, so it has to be one that
// would not turn up by chance.
const QString Password = QStringLiteral("s3cret-Pass");

// The progress window as a log of calls.
class RecordingProgress : public ParsingProgress {
public:
    void Show() override { calls << QStringLiteral("show"); }
    void SetStatusText(const QString& text) override { calls << text; }
    void SetProgress(int position) override { positions << position; }
    void Close() override { calls << QStringLiteral("close"); }

    // Status texts share this list with show and close, so their order among each other is
    // recorded. Positions are kept apart, so nothing here tells whether a move came before or
    // after a text.
    QStringList calls;
    QList<int> positions;
};

QString StoreFile(const QString& location)
{
    return QDir(location).filePath(PostOfficeDirectoryFile::FileName);
}

// The addresses of a listing in batches that come with their entries.
QStringList ListWithEntries(const QString& location)
{
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    quint32 session = 0, directory = 0;
    // A failure comes back as a list with one text that no expected listing equals, so the
    // caller's QCOMPARE fails and prints the reason.
    if (library.VimOpenPostOffice(location, QStringLiteral("HQ"), Password, session) != 0
        || library.VimOpenDirectory(session, QString(), directory) != 0)
        return {QStringLiteral("cannot open")};
    quint64 position = 0;
    PostOfficeLibrary::Entries entries {};
    QStringList addresses;
    quint16 count = 0;
    // On the way in count is the room in the batch, on the way out the number of entries given, so
    // it must be set to 20 again each round. A full batch does not tell whether more follow: 40
    // entries take three calls, giving 20, 20 and 0.
    do {
        count = 20;
        if (library.VimListEntries(directory, position, entries, count) != 0)
            return {QStringLiteral("listing failed")};
        // Each address becomes a QString of its own before the next call fills the same entries
        // again.
        for (int i = 0; i < count; ++i)
            addresses << QString::fromUtf8(entries[i].address);
    } while (count == 20);
    library.VimClosePostOffice(session);
    return addresses;
}

}

class TestPostOfficeReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openResults_data();
    void openResults();
    void successfulReadShowsItsSteps();
    void listingInBatches_data();
    void listingInBatches();
    void entriesFarApartInOneBatch();
    void addressesAcrossRefills();
    void referenceOfAnEarlierBatch();
    void barPositions_data();
    void barPositions();
    void addressTexts_data();
    void addressTexts();
    void relativeLocationsAreTakenFromTheStore();
    void relativeLocationForms_data();
    void relativeLocationForms();
    void storageIsTheFilesDirectlyInTheLocation();
    void storageOfAStore();
    void listingFailureAfterCountedEntries();
    void entryLines_data();
    void entryLines();
    void wrongPasswordLeavesNoTrace();
    void defaultPostOffice();

private:
    QString Location(const QString& name) const { return QDir(m_home->WorkDir()).filePath(name); }

    // Held by pointer because one test object serves all the tests, while the home has to be
    // replaced between them.
    std::unique_ptr<TestHome> m_home;
};

void TestPostOfficeReader::init()
{
    // Qt Test calls this before each row of a data-driven test too, so no row finds the files of
    // another.
    m_home = std::make_unique<TestHome>();
}

void TestPostOfficeReader::cleanup()
{
    // Runs after a failed test as well, so the next one starts from a fresh home.
    m_home.reset();
}

void TestPostOfficeReader::openResults_data()
{
    // setup names the kind of store that openResults builds, name and password are what the reader
    // is given, and status and message are what it must report.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("success") << "store" << "HQ" << Password << 0 << "Success";
    QTest::newRow("name in other case") << "store" << "hq" << Password << 0 << "Success";
    // The page counts a name that differs beyond A to Z as another post office:
    // opened under it, one store would be added and counted twice.
    QTest::newRow("A to Z in other case") << "Zürich" << QStringLiteral("zÜRICH") << Password << 0 << "Success";
    // The store is called ZÜRICH. The row above differs from it in Z alone, which is folded; this
    // one differs in Ü, which lies outside A to Z and is compared as it stands.
    QTest::newRow("other case beyond A to Z")
        << "Zürich" << QStringLiteral("ZüRICH") << Password << 6 << "Can not open post office";
    QTest::newRow("wrong password") << "store" << "HQ" << "s3cret-pass" << 3 << "Invalid Password";
    QTest::newRow("empty password") << "store" << "HQ" << "" << 3 << "Invalid Password";
    QTest::newRow("version 2") << "version2" << "HQ" << Password << 4 << "Can not support version";
    QTest::newRow("over the size cap") << "huge" << "HQ" << Password << 2 << "Insuffecient Memory";
    QTest::newRow("no such location") << "none" << "HQ" << Password << 6 << "Can not open post office";
    QTest::newRow("no directory file") << "empty" << "HQ" << Password << 6 << "Can not open post office";
    QTest::newRow("unreadable directory file") << "unreadable" << "HQ" << Password << 6 << "Can not open post office";
    QTest::newRow("other name") << "store" << "BRANCH" << Password << 6 << "Can not open post office";
    QTest::newRow("malformed header") << "badheader" << "HQ" << Password << 6 << "Can not open post office";
    // Opening a FIFO waits for a writer that never comes.
    QTest::newRow("FIFO as the directory file") << "fifo" << "HQ" << Password << 6 << "Can not open post office";
    QTest::newRow("link to a FIFO") << "link to fifo" << "HQ" << Password << 6 << "Can not open post office";
    QTest::newRow("link to a directory file") << "link to store" << "HQ" << Password << 0 << "Success";
    QTest::newRow("byte order mark") << "bom" << "HQ" << Password << 0 << "Success";
}

void TestPostOfficeReader::openResults()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, message);

    const QString location = Location(QStringLiteral("HQ"));
    // Setups are matched one by one, and some use two of these branches: huge first gets a good
    // store here and is then enlarged. The setup none matches no branch, so its location never
    // comes into being.
    if (setup == QLatin1String("store") || setup == QLatin1String("huge"))
        TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(3, QStringLiteral("HQ")));
    if (setup == QStringLiteral("Zürich"))
        TestStores::Make(location, QStringLiteral("ZÜRICH"), Password, TestStores::Users(3, QStringLiteral("ZÜRICH")));
    if (setup == QLatin1String("version2"))
        TestStores::Make(location, QStringLiteral("HQ"), Password, {}, 2);
    if (setup == QLatin1String("huge")) {
        QFile file(StoreFile(location));
        // Growing the file leaves its header intact, so the size alone must lead to status 2. One
        // byte above the cap is the smallest size that has to be refused.
        QVERIFY(file.resize(PostOfficeDirectoryFile::MaxFileSize + 1));
    }
    if (setup == QLatin1String("empty"))
        QVERIFY(QDir().mkpath(location));
    if (setup == QLatin1String("unreadable"))
        QVERIFY(QDir().mkpath(StoreFile(location))); // a directory where the file should be
    if (setup == QLatin1String("badheader")) {
        QVERIFY(QDir().mkpath(location));
        QFile file(StoreFile(location));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The version given is the supported one, so the refusal must be status 6 for the rest of
        // the header and not 4 for the version.
        file.write("Version: 1\nPassword: x\n");
    }

    if (setup == QLatin1String("fifo") || setup == QLatin1String("link to fifo")) {
        QVERIFY(QDir().mkpath(location));
        // In the link row the pipe lies outside the location and the directory file is a symbolic
        // link to it, so the reader has to judge what the link leads to. Refusing links as such
        // would be wrong too, as the link to a real directory file must open.
        const QString fifo = setup == QLatin1String("fifo") ? StoreFile(location) : Location(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (setup == QLatin1String("link to fifo"))
            QVERIFY(QFile::link(fifo, StoreFile(location)));
    }
    if (setup == QLatin1String("link to store")) {
        const QString elsewhere = Location(QStringLiteral("elsewhere"));
        TestStores::Make(elsewhere, QStringLiteral("HQ"), Password, TestStores::Users(3, QStringLiteral("HQ")));
        QVERIFY(QDir().mkpath(location));
        QVERIFY(QFile::link(StoreFile(elsewhere), StoreFile(location)));
    }
    if (setup == QLatin1String("bom")) {
        TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(3, QStringLiteral("HQ")));
        QFile file(StoreFile(location));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        // The file is read whole and closed first, because Truncate empties it on opening. It is
        // then written back with the three bytes of the UTF-8 byte order mark in front.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\xEF\xBB\xBF" + text);
    }

    CPostOfficeReader reader(location, name, password);
    RecordingProgress progress;
    // Read tells only success or failure; the reason is in m_nStatus, so each row checks both.
    QCOMPARE(reader.Read(progress), status == 0 ? 0 : 1);
    QCOMPARE(reader.m_nStatus, status);
    QCOMPARE(CPostOfficeReader::StatusMessage(reader.m_nStatus), message);
    // Checked or not, the reader keeps no password.
    QCOMPARE(reader.m_strPassword, QString());
    if (status != 0) {
        // Opening failed: no window was shown.
        QVERIFY(progress.calls.isEmpty());
        QVERIFY(progress.positions.isEmpty());
    } else {
        QCOMPARE(reader.m_nUsers, 3);
    }
}

void TestPostOfficeReader::successfulReadShowsItsSteps()
{
    const QString location = Location(QStringLiteral("HQ"));
    // Types 45 and 259 count as users, 273 and 274 as post offices, and 7 as neither. HQ at HQ
    // names the store itself and goes into m_nPostOffices, while EAST names another one and goes
    // into m_discovered.
    TestStores::Make(location, QStringLiteral("HQ"), Password,
                     {{45, QStringLiteral("Ann at HQ")}, {259, QStringLiteral("Bob at HQ")},
                      {273, QStringLiteral("HQ at HQ")}, {274, QStringLiteral("EAST at ../EAST")},
                      {7, QStringLiteral("a list")}});
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QCOMPARE(progress.calls,
             QStringList({QStringLiteral("show"), QStringLiteral("Opening Session to Post Office"),
                          QStringLiteral("Parsing Directory Info"), QStringLiteral("Collecting Message Information"),
                          QStringLiteral("Finished"), QStringLiteral("close")}));
    // Ten for each of the five entries whatever their type, so the list of type 7 moves the bar
    // too, and then 100 at the end.
    QCOMPARE(progress.positions, QList<int>({10, 20, 30, 40, 50, 100}));
    QCOMPARE(reader.m_nUsers, 2);
    QCOMPARE(reader.m_nPostOffices, 1);
    QCOMPARE(int(reader.m_discovered.size()), 1);
    QCOMPARE(reader.m_discovered[0]->m_strName, QStringLiteral("EAST"));
    // A discovered post office is only noted: it stays unread, with no users, although its
    // location has been worked out.
    QCOMPARE(reader.m_discovered[0]->m_bRead, 0);
    QCOMPARE(reader.m_discovered[0]->m_nUsers, 0);
}

void TestPostOfficeReader::listingInBatches_data()
{
    QTest::addColumn<int>("entries");
    // The last: the buffer refills in the middle of batches.
    for (int n : {0, 1, 19, 20, 21, 40, 41, 20000})
        QTest::addRow("%d entries", n) << n;
}

void TestPostOfficeReader::listingInBatches()
{
    QFETCH(int, entries);
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(entries, QStringLiteral("HQ")));

    // The library hands out at most 20 references a call; a short batch ends the listing.
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    quint32 session = 0, directory = 0;
    QCOMPARE(library.VimOpenPostOffice(location, QStringLiteral("HQ"), Password, session), 0);
    QCOMPARE(library.VimOpenDirectory(session, QString(), directory), 0);
    // The library advances the position from call to call; the caller starts it at 0 and hands it
    // back untouched.
    quint64 position = 0;
    PostOfficeLibrary::EntryRefs refs {};
    QList<int> batches;
    QStringList addresses;
    quint16 count = 0;
    do {
        count = 20;
        QCOMPARE(library.VimListEntries(directory, position, refs, count), 0);
        batches << count;
        for (int i = 0; i < count; ++i) {
            PostOfficeLibrary::Entry entry;
            // A listing gives references only, so type and address take a second call for each
            // entry.
            QCOMPARE(library.VimReadEntry(directory, refs[i], entry), 0);
            QCOMPARE(entry.type, 45u);
            addresses << QString::fromUtf8(entry.address);
        }
    } while (count == 20);
    library.VimClosePostOffice(session);
    // Full batches, then the remainder even when it is 0: 41 entries give 20, 20, 1, while 40 give
    // 20, 20, 0 and an empty directory gives a single 0.
    QList<int> expected(entries / 20, 20);
    expected << entries % 20;
    QCOMPARE(batches, expected);
    QCOMPARE(addresses.size(), entries);
    // The listing that delivers entries at once must agree with the one that goes through
    // references, in content and in order.
    QCOMPARE(ListWithEntries(location), addresses);
    if (entries > 0)
        QCOMPARE(addresses.last(), QStringLiteral("User%1 at HQ").arg(entries));
    // After the close the handle is gone.
    count = 20;
    QVERIFY(library.VimListEntries(directory, position, refs, count) != 0);

    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QCOMPARE(reader.m_nUsers, entries);
}

// Long comments between the entries of one batch: the buffer cannot keep
// the whole batch, and what it let go is read again.
void TestPostOfficeReader::entriesFarApartInOneBatch()
{
    // The store starts with its header and no entries; everything else is appended by hand, as the
    // comments have to stand between the entries.
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, {});
    QFile file(StoreFile(location));
    QVERIFY(file.open(QIODevice::Append));
    const QByteArray comment = '#' + QByteArray(1000, 'c') + '\n';
    QStringList expected;
    for (int i = 1; i <= 45; ++i) {
        // Each comment line is 1002 bytes, so 30 of them put about 30 KB between two entries and
        // spread a batch of 20 over some 600 KB.
        for (int c = 0; c < 30; ++c)
            file.write(comment);
        const QByteArray address = i % 5 == 0 ? "PO" + QByteArray::number(i) + " at ../PO" + QByteArray::number(i)
                                              : "User" + QByteArray::number(i) + " at HQ";
        file.write((i % 5 == 0 ? "273\t" : "45\t") + address + '\n');
        // The library gives a post office's relative location already resolved against the store,
        // and a user's address unchanged. The fifth line says PO5 at ../PO5 and must come back
        // with the full path of PO5 beside HQ.
        expected << (i % 5 == 0 ? QStringLiteral("PO%1 at %2").arg(i).arg(Location(QStringLiteral("PO%1").arg(i)))
                                : QString::fromUtf8(address));
    }
    // Closing writes out what QFile still holds in its buffer; the library opens the file by
    // itself and could otherwise miss the last lines.
    file.close();

    PostOfficeLibrary& library = ThePostOfficeLibrary();
    quint32 session = 0, directory = 0;
    QCOMPARE(library.VimOpenPostOffice(location, QStringLiteral("HQ"), Password, session), 0);
    QCOMPARE(library.VimOpenDirectory(session, QString(), directory), 0);
    quint64 position = 0;
    PostOfficeLibrary::EntryRefs refs {};
    QStringList addresses;
    quint16 count = 0;
    do {
        count = 20;
        QCOMPARE(library.VimListEntries(directory, position, refs, count), 0);
        // Last to first, so that the buffer has moved on from most of them.
        QStringList batch;
        for (int i = count - 1; i >= 0; --i) {
            PostOfficeLibrary::Entry entry;
            QCOMPARE(library.VimReadEntry(directory, refs[i], entry), 0);
            // Prepending undoes the backward reading, so the batch is in file order again for the
            // comparison.
            batch.prepend(QString::fromUtf8(entry.address));
        }
        addresses << batch;
    } while (count == 20);
    library.VimClosePostOffice(session);
    QCOMPARE(addresses, expected);
    QCOMPARE(ListWithEntries(location), expected);

    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    // Every fifth of the 45 entries is a post office elsewhere: 9 are discovered and 36 are users.
    QCOMPARE(reader.m_nUsers, 36);
    QCOMPARE(int(reader.m_discovered.size()), 9);
}

// A directory long enough that the buffer refills in the middle of batches:
// every address the read examines is the one in its line.
void TestPostOfficeReader::addressesAcrossRefills()
{
    QList<TestStores::Entry> entries;
    QStringList expected;
    // Each address carries its own number, so a text taken from the wrong place in the buffer
    // cannot pass for the right one. The locations are absolute and therefore come back as
    // written.
    for (int i = 0; i < 30000; ++i) {
        if (i % 7 == 0) {
            // One arg call replaces both places marked %1, so name and location get the same
            // number.
            entries << TestStores::Entry{273, QStringLiteral("PO%1 at /srv/PO%1").arg(i)};
            expected << QStringLiteral("PO%1 /srv/PO%1").arg(i);
        } else {
            entries << TestStores::Entry{45, QStringLiteral("User%1 at HQ").arg(i)};
        }
    }
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, entries);
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QStringList discovered;
    for (const auto& office : reader.m_discovered)
        discovered << office->m_strName + QLatin1Char(' ') + office->m_strLocation;
    QCOMPARE(discovered, expected);
    // Entries 0, 7, 14 and so on up to 29995 are post offices, 4286 in all, which leaves 25714
    // users.
    QCOMPARE(reader.m_nUsers, 30000 - expected.size());
}

// A reference stays good after the listing has moved on, and reading it
// does not disturb the batch in hand or the listing after it.
void TestPostOfficeReader::referenceOfAnEarlierBatch()
{
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(5000, QStringLiteral("HQ")));
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    quint32 session = 0, directory = 0;
    QCOMPARE(library.VimOpenPostOffice(location, QStringLiteral("HQ"), Password, session), 0);
    QCOMPARE(library.VimOpenDirectory(session, QString(), directory), 0);
    quint64 position = 0;
    PostOfficeLibrary::EntryRefs first {};
    quint16 count = 20;
    QCOMPARE(library.VimListEntries(directory, position, first, count), 0);
    PostOfficeLibrary::EntryRefs refs {};
    PostOfficeLibrary::Entry entry;
    // Far enough on that the buffer no longer holds the first batch.
    for (int batch = 1; batch < 200; ++batch) {
        count = 20;
        QCOMPARE(library.VimListEntries(directory, position, refs, count), 0);
    }
    // The old reference is read first, because the jump back is what could upset the batch in hand
    // and the position of the listing. Users are numbered from 1, so index 3 is User4.
    QCOMPARE(library.VimReadEntry(directory, first[3], entry), 0);
    QCOMPARE(QString::fromUtf8(entry.address), QStringLiteral("User4 at HQ"));
    // 200 batches of 20 make 4000 entries. refs was filled by the last of these calls and holds
    // User3981 to User4000, so the next listing has to begin with User4001.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(library.VimReadEntry(directory, refs[i], entry), 0);
        QCOMPARE(QString::fromUtf8(entry.address), QStringLiteral("User%1 at HQ").arg(3981 + i));
    }
    count = 20;
    QCOMPARE(library.VimListEntries(directory, position, refs, count), 0);
    QCOMPARE(library.VimReadEntry(directory, refs[0], entry), 0);
    QCOMPARE(QString::fromUtf8(entry.address), QStringLiteral("User4001 at HQ"));
    // A reference that names no entry line.
    QVERIFY(library.VimReadEntry(directory, 3, entry) != 0);
    library.VimClosePostOffice(session);
}

void TestPostOfficeReader::barPositions_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("lastBeforeMeasuring");
    // With no entries there is no position before the final 100, and -1 turns that check off.
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("7") << 7 << 70;
    QTest::newRow("9") << 9 << 90;
    QTest::newRow("10") << 10 << 95;
    QTest::newRow("20") << 20 << 95;
    QTest::newRow("25") << 25 << 95;
    QTest::newRow("45") << 45 << 95;
    // The last three rows lie around the sixteenth later batch. 320 entries fill 16 batches, 15 of
    // them later than the first, and give no extra 95; 321 start one more batch and give one; 661
    // make 34 batches, 33 later, and give two.
    QTest::newRow("320") << 320 << 95;
    QTest::newRow("321") << 321 << 95;
    QTest::newRow("661") << 661 << 95;
}

void TestPostOfficeReader::barPositions()
{
    QFETCH(int, entries);
    QFETCH(int, lastBeforeMeasuring);
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(entries, QStringLiteral("HQ")));
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    // Ten an entry up to 95, each move told, then 95 again for every 16th
    // later batch of 20, and 100 once measured.
    QList<int> expected;
    // The ninth entry gives 90; the tenth would give 100 and is held at 95, so that 100 is left
    // for the end. Entries after the tenth report no move of their own.
    for (int i = 0; i < std::min(entries, 10); ++i)
        expected << std::min(10 * (i + 1), 95);
    // Rounding up counts the batches that hold entries, and the first is taken off because its
    // moves are listed above. The empty batch that ends a listing of 320 is not counted. max keeps
    // an empty directory from giving -1.
    const int laterBatches = std::max((entries + 19) / 20 - 1, 0);
    for (int look = 0; look < laterBatches / 16; ++look)
        expected << 95;
    expected << 100;
    QCOMPARE(progress.positions, expected);
    if (lastBeforeMeasuring >= 0)
        QCOMPARE(progress.positions[progress.positions.size() - 2], lastBeforeMeasuring);
}

void TestPostOfficeReader::addressTexts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("postOffices");
    QTest::addColumn<QString>("discoveredName");
    QTest::addColumn<QString>("discoveredLocation");

    // Each address is read in a store called a. The third field decides: A matches that name
    // without regard to case and counts in m_nPostOffices, while C makes a discovery with the
    // first field as name and the third as location. Whether the middle field is x, as here, or
    // at, as in other tests, makes no difference.
    QTest::newRow("B x A: this post office") << "B x A" << 1 << "" << "";
    QTest::newRow("B x C: another") << "B x C" << 0 << "B" << "C";
    // With fewer than three fields an entry is neither counted nor discovered, and the read still
    // succeeds.
    QTest::newRow("B x: too short") << "B x" << 0 << "" << "";
    QTest::newRow("B: too short") << "B" << 0 << "" << "";
    QTest::newRow("two blanks") << "B  x  C" << 0 << "B" << "C";
    QTest::newRow("two blanks, own name") << "B  x  a" << 1 << "" << "";
    QTest::newRow("fourth field ignored") << "B x C D" << 0 << "B" << "C";
    QTest::newRow("not ASCII") << QStringLiteral("Zürich x Genève") << 0 << QStringLiteral("Zürich")
                               << QStringLiteral("Genève");
    QTest::newRow("only A to Z fold") << QStringLiteral("B x \u00e0") << 0 << "B" << QStringLiteral("\u00e0");
}

void TestPostOfficeReader::addressTexts()
{
    QFETCH(QString, address);
    QFETCH(int, postOffices);
    QFETCH(QString, discoveredName);
    QFETCH(QString, discoveredLocation);

    const QString location = Location(QStringLiteral("a"));
    TestStores::Make(location, QStringLiteral("a"), Password, {{273, address}});
    CPostOfficeReader reader(location, QStringLiteral("a"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QCOMPARE(reader.m_nPostOffices, postOffices);
    QCOMPARE(reader.m_nUsers, 0);
    // An empty expected name means that nothing may be discovered, not that an office without a
    // name is.
    if (discoveredName.isEmpty()) {
        QVERIFY(reader.m_discovered.empty());
    } else {
        QCOMPARE(int(reader.m_discovered.size()), 1);
        QCOMPARE(reader.m_discovered[0]->m_strName, discoveredName);
        QCOMPARE(reader.m_discovered[0]->m_strLocation, discoveredLocation);
    }
}

void TestPostOfficeReader::relativeLocationsAreTakenFromTheStore()
{
    const QString location = Location(QStringLiteral("sites/HQ"));
    // The store lies in sites/HQ, so ../EAST must lead to sites/EAST and ./sub to sites/HQ/sub,
    // while the location that starts with a slash stays as written.
    TestStores::Make(location, QStringLiteral("HQ"), Password,
                     {{273, QStringLiteral("EAST at ../EAST")}, {273, QStringLiteral("SUB at ./sub")},
                      {274, QStringLiteral("WEST at /srv/po/west")},
                      {273, QStringLiteral("NORTH  at  ./north/../far  beyond")}});
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QCOMPARE(int(reader.m_discovered.size()), 4);
    QCOMPARE(reader.m_discovered[0]->m_strLocation, Location(QStringLiteral("sites/EAST")));
    QCOMPARE(reader.m_discovered[1]->m_strLocation, Location(QStringLiteral("sites/HQ/sub")));
    QCOMPARE(reader.m_discovered[2]->m_strLocation, QStringLiteral("/srv/po/west"));
    // Blanks between the fields of a resolved address are made single.
    QCOMPARE(reader.m_discovered[3]->m_strName, QStringLiteral("NORTH"));
    // ./north/../far is cleaned to far, and beyond is a fourth field, which does not become part
    // of the location.
    QCOMPARE(reader.m_discovered[3]->m_strLocation, Location(QStringLiteral("sites/HQ/far")));
}

void TestPostOfficeReader::relativeLocationForms_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("storeSuffix"); // how the store's location is written
    // The forms mix steps up, empty and single-dot parts and slashes at the end. In ./.a/..b the
    // parts are ordinary names that merely begin with dots, and must not be taken for steps.
    for (const char* named : {"./sub", "../EAST", "./../EAST", "../../up", "./a/./b", "./a/../b", "../a//b", "./a/",
                              "../", "./", "./..", "./.a/..b", "../../../../../../../../../../../../../../top"}) {
        // Each suffix writes the same directory in another way; /../HQ steps out of it and back
        // in.
        for (const char* suffix : {"", "/", "/.", "/../HQ", "//"})
            QTest::addRow("%s in HQ%s", named, suffix) << QString::fromLatin1(named) << QString::fromLatin1(suffix);
    }
}

// A relative location is the store's location and it, cleaned, however either is written.
void TestPostOfficeReader::relativeLocationForms()
{
    QFETCH(QString, named);
    QFETCH(QString, storeSuffix);
    const QString location = Location(QStringLiteral("sites/HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, {{273, QStringLiteral("NAMED at ") + named}});
    CPostOfficeReader reader(location + storeSuffix, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    QCOMPARE(int(reader.m_discovered.size()), 1);
    // QDir::cleanPath on the joined text is the yardstick. With the suffix /../HQ and the location
    // ../EAST, the text ends in sites/HQ/../HQ/../EAST and is cleaned to sites/EAST.
    QCOMPARE(reader.m_discovered[0]->m_strLocation, QDir::cleanPath(location + storeSuffix + QLatin1Char('/') + named));
}

void TestPostOfficeReader::storageIsTheFilesDirectlyInTheLocation()
{
    const QString location = Location(QStringLiteral("plain"));
    QVERIFY(QDir().mkpath(location + QStringLiteral("/sub")));
    TestStores::MakeFile(location + QStringLiteral("/one.dat"), 1048576);
    TestStores::MakeFile(location + QStringLiteral("/half.dat"), 524288);
    TestStores::MakeFile(location + QStringLiteral("/sub/inside.dat"), 3000000);
    const CDirectorySize size(location);
    QCOMPARE(size.m_bFound, 1);
    // 1048576 and 524288 make 1572864 bytes, or 1.5 MB. The 3000000 bytes in the subdirectory
    // would show at once if the count went down into it.
    QCOMPARE(size.m_nTotalBytes, qint64(1572864));
    QCOMPARE(float(double(size.m_nTotalBytes) / 1048576.0), 1.5f);

    const CDirectorySize missing(Location(QStringLiteral("none")));
    // m_bFound is what tells a missing directory from an empty one, as the total is 0 for both.
    QCOMPARE(missing.m_bFound, 0);
    QCOMPARE(missing.m_nTotalBytes, qint64(0));

    // Hidden files count; a link counts what it leads to when that is a file;
    // a link to a directory, a broken link and a pipe count 0.
    TestStores::MakeFile(location + QStringLiteral("/.hidden"), 300);
    TestStores::MakeFile(Location(QStringLiteral("elsewhere.dat")), 700);
    QVERIFY(QFile::link(Location(QStringLiteral("elsewhere.dat")), location + QStringLiteral("/linked.dat")));
    QVERIFY(QFile::link(location + QStringLiteral("/sub"), location + QStringLiteral("/sublink")));
    QVERIFY(QFile::link(location + QStringLiteral("/gone"), location + QStringLiteral("/broken")));
    QCOMPARE(::mkfifo(QFile::encodeName(location + QStringLiteral("/pipe")).constData(), 0600), 0);
    // A name that is not UTF-8 is a file all the same.
    const QByteArray oddName = QFile::encodeName(location) + "/\xff\xfe.dat";
    // Made with POSIX calls and raw bytes, because a name that is not valid UTF-8 would not
    // survive the way through a QString.
    const int odd = ::open(oddName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(odd >= 0);
    QCOMPARE(::write(odd, "0123456789", 10), ssize_t(10));
    ::close(odd);
    // The earlier sum, then 300 for the hidden file, 700 for the target of the link and 10 for the
    // oddly named file. Each amount is different, so a wrong total hints at which kind was missed
    // or counted twice.
    QCOMPARE(CDirectorySize(location).m_nTotalBytes, qint64(1572864 + 300 + 700 + 10));

    // Beyond what 32 bits hold.
    TestStores::MakeFile(location + QStringLiteral("/big.dat"), qint64(5) << 30);
    // 5 << 30 is 5368709120, above the 4294967295 that an unsigned 32-bit number can hold. The
    // shift is done in qint64, as an int would overflow.
    QCOMPARE(CDirectorySize(location).m_nTotalBytes, (qint64(5) << 30) + 1572864 + 300 + 700 + 10);
}

void TestPostOfficeReader::storageOfAStore()
{
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(2, QStringLiteral("HQ")));
    QVERIFY(QDir().mkpath(location + QStringLiteral("/sub")));
    TestStores::MakeFile(location + QStringLiteral("/one.dat"), 1048576);
    TestStores::MakeFile(location + QStringLiteral("/half.dat"), 524288);
    TestStores::MakeFile(location + QStringLiteral("/sub/inside.dat"), 2097152);
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 0);
    // The directory file is one of the post office's files too.
    const qint64 bytes = 1572864 + QFileInfo(StoreFile(location)).size();
    QCOMPARE(reader.m_fStorageMB, float(double(bytes) / 1048576.0));
    // The directory file makes the exact value a little more than 1.5, too little to change the
    // first decimal.
    QCOMPARE(QString::asprintf("%.1f", double(reader.m_fStorageMB)), QStringLiteral("1.5"));
}

void TestPostOfficeReader::listingFailureAfterCountedEntries()
{
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(25, QStringLiteral("HQ")));
    QFile file(StoreFile(location));
    QVERIFY(file.open(QIODevice::Append));
    // The bad line follows 25 good entries and so falls into the second batch. That batch fails as
    // a whole: its five good entries are not counted, and m_nUsers stays at 20 instead of reaching
    // 25.
    file.write("not an entry\n");
    file.close();

    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    QCOMPARE(reader.Read(progress), 1);
    QCOMPARE(reader.m_nStatus, 5);
    QCOMPARE(CPostOfficeReader::StatusMessage(reader.m_nStatus), QStringLiteral("Error on parsing post office"));
    QCOMPARE(progress.calls.first(), QStringLiteral("show"));
    // The window has to be closed after a failure too, once it has been shown.
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
    QVERIFY(!progress.calls.contains(QStringLiteral("Finished")));
    // The first batch was read and its entries counted.
    QCOMPARE(reader.m_nUsers, 20);
    // These are the ten moves of the first batch. The final 100 is missing because the read ends
    // before the storage has been measured.
    QCOMPARE(progress.positions, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 95}));
}

void TestPostOfficeReader::entryLines_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("users");

    // An address of exactly this many bytes is accepted; the row with one more letter must fail
    // with status 5.
    const QByteArray longest(PostOfficeDirectoryFile::MaxAddressBytes, 'a');
    QTest::newRow("tab") << QByteArray("45\tAnn at HQ\n") << 0 << 1;
    QTest::newRow("blank") << QByteArray("45 Ann at HQ\n") << 0 << 1;
    QTest::newRow("CRLF, comments, blank lines") << QByteArray("# users\r\n\r\n45\tAnn\r\n  # more\n259\tBob\r\n") << 0
                                                 << 2;
    QTest::newRow("no line end at the end") << QByteArray("45\tAnn\n45\tBob") << 0 << 2;
    // The largest number that 32 bits hold makes a valid line, though its type is not a user's,
    // hence status 0 with 0 users. One more no longer fits and is refused in a later row.
    QTest::newRow("largest type code") << QByteArray("4294967295\tx\n") << 0 << 0;
    QTest::newRow("longest address") << QByteArray("45\t" + longest + "\n") << 0 << 1;
    QTest::newRow("UTF-8 address") << QByteArray("45\tJos\xc3\xa9 at HQ\n") << 0 << 1;
    QTest::newRow("no type code") << QByteArray("Ann at HQ\n") << 5 << 0;
    QTest::newRow("no address") << QByteArray("45\n") << 5 << 0;
    QTest::newRow("letters after the code") << QByteArray("45x Ann\n") << 5 << 0;
    QTest::newRow("type code too large") << QByteArray("4294967296\tAnn\n") << 5 << 0;
    QTest::newRow("address too long") << QByteArray("45\t" + longest + "a\n") << 5 << 0;
    QTest::newRow("line far too long") << QByteArray("45\t" + QByteArray(5000, 'a') + "\n") << 5 << 0;
    QTest::newRow("control character") << QByteArray("45\tAnn\x01\n") << 5 << 0;
    // The length is given because a QByteArray made from the text alone would end at the NUL. The
    // 8 bytes are two digits, the tab, A, n, the NUL, n and the line end.
    QTest::newRow("NUL") << QByteArray("45\tAn\0n\n", 8) << 5 << 0;
    // In UTF-8 the byte E9 opens a sequence of three bytes, and here the line end follows instead.
    QTest::newRow("not UTF-8") << QByteArray("45\tJos\xe9\n") << 5 << 0;
}

void TestPostOfficeReader::entryLines()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, status);
    QFETCH(int, users);

    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, {});
    QFile file(StoreFile(location));
    QVERIFY(file.open(QIODevice::Append));
    // The lines land right after the header of a store without entries, so the first of them is
    // the first thing the listing meets.
    file.write(lines);
    file.close();
    CPostOfficeReader reader(location, QStringLiteral("HQ"), Password);
    RecordingProgress progress;
    reader.Read(progress);
    QCOMPARE(reader.m_nStatus, status);
    // Rows that fail do not compare the count; their 0 in the users column is only a filler.
    if (status == 0)
        QCOMPARE(reader.m_nUsers, users);
}

void TestPostOfficeReader::wrongPasswordLeavesNoTrace()
{
    // An unusual text, so that finding it in a file or message can only mean that the password got
    // there.
    const QString wrong = QStringLiteral("Wr0ng-Guess-7731");
    const QString location = Location(QStringLiteral("HQ"));
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(3, QStringLiteral("HQ")));

    // Everything the process writes to standard error and through Qt's messages.
    const QString errPath = QDir(m_home->TempDir()).filePath(QStringLiteral("stderr.txt"));
    // What is still waiting in the stream goes to the old target, not into the capture.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, the only way back after dup2 has
    // replaced descriptor 2.
    const int savedErr = dup(STDERR_FILENO);
    FILE* capture = std::fopen(QFile::encodeName(errPath).constData(), "w");
    QVERIFY(capture);
    dup2(fileno(capture), STDERR_FILENO);
    // A Qt message handler is a plain function pointer, so the lambda cannot capture a local list;
    // a static one is reachable without that. It outlives the call and is therefore cleared first.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    // Shows that the handler is in place. Without this message an empty list could just as well
    // mean that nothing was being captured.
    qWarning("capture works");

    CPostOfficeReader reader(location, QStringLiteral("HQ"), wrong);
    RecordingProgress progress;
    const int result = reader.Read(progress);

    // Handler and descriptor are put back before the first check on the result, because a failing
    // QCOMPARE returns at once and would leave the later tests without their output.
    qInstallMessageHandler(previous);
    std::fflush(stderr);
    // Descriptor 2 is the real standard error again from here on; the flush before it has sent the
    // last captured text into the file.
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    std::fclose(capture);

    QCOMPARE(result, 1);
    QCOMPARE(reader.m_nStatus, 3);
    QCOMPARE(messages, QStringList({QStringLiteral("capture works")}));
    for (const QString& call : std::as_const(progress.calls))
        QVERIFY(!call.contains(wrong));
    // No file anywhere under the test's home holds it, nor the right one.
    QDirIterator it(m_home->Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(!bytes.contains(wrong.toUtf8()), qPrintable(file.fileName()));
        QVERIFY2(!bytes.contains(Password.toUtf8()), qPrintable(file.fileName()));
        ++files;
    }
    // Guards against a search that passes because it found no files to look into.
    QVERIFY(files >= 2); // the directory file and the captured standard error
}

void TestPostOfficeReader::defaultPostOffice()
{
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    // The preset text makes it visible whether a call writes an empty location or leaves the
    // variable alone.
    QString location = QStringLiteral("unchanged"), name = QStringLiteral("unchanged");
    QVERIFY(library.VimDefaultPostOffice(location, name) != 0);

    CPrivateProfile profile = SizerProfile::Open();
    QVERIFY(profile.WriteString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeNameKey,
                                QStringLiteral("HQ")));
    // The name alone is enough for success; a location that is not set comes back empty.
    QCOMPARE(library.VimDefaultPostOffice(location, name), 0);
    QCOMPARE(name, QStringLiteral("HQ"));
    QCOMPARE(location, QString());

    QVERIFY(profile.WriteString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeLocationKey,
                                QStringLiteral("/srv/po/hq")));
    QCOMPARE(library.VimDefaultPostOffice(location, name), 0);
    QCOMPARE(location, QStringLiteral("/srv/po/hq"));
    // Reads the file itself and not through the profile: a changed section or key name would still
    // work for writing and reading back with the same constants, but would no longer find the
    // entries of existing files.
    QFile ini(profile.Path());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY(text.contains("[cc:Mail]"));
    QVERIFY(text.contains("Post Office Location"));
}

SIZER_TEST_CLASS(TestPostOfficeReader)
#include "TestPostOfficeReader.moc"
