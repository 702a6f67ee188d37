/*
 * Runs the post office command line tool as a separate process and checks its exit code, its two
 * output streams and what it leaves on disk. Most tests make a store named HQ with TestStores, run
 * the tool through Tool() and look at the store again: as bytes, through the tool's own list
 * command or through CPostOfficeReader. Arguments name files relative to the current directory
 * while Path() builds on the TestHome's WorkDir(), so the two must be the same directory during a
 * test. Where input has to come late or from a terminal, a test drives QProcess or PseudoTerminal
 * itself.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "TestStores.h"
#include "PseudoTerminal.h"
#include "SmallFilesystem.h"
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PostOfficeDirectoryFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Shared by the stores and the password files. badInput also searches error output for it, so it
// must stay a text that no message contains by chance.
const QString Password = QStringLiteral("tool-pass-9");

// CPostOfficeReader::Read() takes a ParsingProgress; this one drops every report, so a store can
// be read without a window.
class NoWindow : public ParsingProgress {
public:
    void Show() override {}
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void Close() override {}
};

// Outcome of one tool run. An exitCode of -1 means that the tool was ended by a signal; no real
// exit code on Unix is negative, so it matches no expected value.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

}

// QtTest runs the private slots in order, except that init and cleanup go around each test and a
// slot ending in _data fills the table for the test of the same name.
class TestPostOfficeTool : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void badInput_data();
    void badInput();
    void helpAndVersion_data();
    void helpAndVersion();
    void argumentNotUtf8IsRefused_data();
    void argumentNotUtf8IsRefused();
    void csvToListingRoundTrip();
    void importFromAPipe();
    void signalWhileWritingLeavesNoFileBehind_data();
    void signalWhileWritingLeavesNoFileBehind();
    void createdStoreIsReadWithItsPassword();
    void changingThePassword();
    void addingEntries();
    void aChangeWaitsForTheOneBefore();
    void storeFileThatIsNotARegularFile_data();
    void storeFileThatIsNotARegularFile();
    void byteOrderMarkIsSkipped();
    void fullDiskSaysWhy_data();
    void fullDiskSaysWhy();
    void signalAtThePromptRestoresTheTerminal_data();
    void signalAtThePromptRestoresTheTerminal();
    void passwordStaysOutOfCoreDumps();

private:
    // The program is the tool unless a test needs something in between, as
    // argumentNotUtf8IsRefused does with a shell.
    Run Tool(const QStringList& args, const QString& program = QStringLiteral(SIZER_POSTOFFICE_TOOL)) const;
    QString Path(const QString& name) const { return QDir(m_home->WorkDir()).filePath(name); }
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    // The directory file of the store HQ in the working directory. Tests with a store in another
    // place build that path themselves.
    QString StoreFile() const { return QDir(Path(QStringLiteral("HQ"))).filePath(PostOfficeDirectoryFile::FileName); }

    std::unique_ptr<TestHome> m_home;
};

// Runs before every row of a table too, not just before each test function. Rows that expect no
// store at HQ depend on not meeting the one that an earlier row made.
void TestPostOfficeTool::init()
{
    m_home = std::make_unique<TestHome>();
}

// QtTest calls this after a failed check as well. Without the reset, init would construct the next
// TestHome while the old one still exists, since the assignment destroys the old object last.
void TestPostOfficeTool::cleanup()
{
    m_home.reset();
}

Run TestPostOfficeTool::Tool(const QStringList& args, const QString& program) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.start();
    // The tool finds its standard input at end of file, so a command that reads from there cannot
    // wait for the test.
    process.closeWriteChannel();
    // False both when the tool could not be started and when it still runs after 60 seconds.
    // Either ends the whole test program, since no result could be judged.
    if (!process.waitForFinished(60000))
        qFatal("tessaline-postoffice did not finish");
    // After a crash exitCode() has no meaning, hence the -1 in its place.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Replaces a file that is already there. The name may lead into a subdirectory, as "HQ/beta.new"
// does, but that directory must exist. A failure ends the test program, because the tool would
// otherwise be judged on input it never got.
void TestPostOfficeTool::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

// Each row is one command that must fail. With storeExists the store HQ is made first, a csv that
// is not empty becomes entries.csv, and message need only be a part of the error output. In these
// rows 64 goes with a faulty command line, 65 with content that is refused, 66 with input that
// cannot be read, 73 with a store that may not be replaced and 77 with a wrong password.
void TestPostOfficeTool::badInput_data()
{
    QTest::addColumn<bool>("storeExists");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString store = QStringLiteral("HQ");
    const QString pw = QStringLiteral("password.txt");
    const QByteArray none;
    QTest::newRow("no command") << false << QStringList() << none << 64 << "Usage:";
    QTest::newRow("unknown command") << false << QStringList{"frobnicate"} << none << 64
                                     << "unknown command \"frobnicate\"";
    QTest::newRow("unknown option") << true << QStringList{"list", store, "--verbose"} << none << 64
                                    << "Unknown option 'verbose'.";
    QTest::newRow("create without location") << false << QStringList{"create", "--name", "HQ", "--password-file", pw}
                                             << none << 64 << "create needs the store's location";
    // As from a script whose variable for the location is unset.
    QTest::newRow("create with an empty location")
        << false << QStringList{"create", "", "--name", "HQ", "--password-file", pw} << none << 64
        << "the store's location is empty";
    QTest::newRow("add-user with an empty location") << false << QStringList{"add-user", "", "Ann"} << none << 64
                                                     << "the store's location is empty";
    QTest::newRow("create without name") << false << QStringList{"create", store, "--password-file", pw} << none << 64
                                         << "create needs --name";
    QTest::newRow("option without value") << false << QStringList{"create", store, "--name"} << none << 64
                                          << "Missing value after '--name'";
    QTest::newRow("bad store version") << false
                                       << QStringList{"create", store, "--name", "HQ", "--store-version", "two",
                                                      "--password-file", pw}
                                       << none << 64 << "--store-version needs a whole number";
    // Nothing is missing from this command line; it is the name itself that is refused, hence 65
    // and not 64.
    QTest::newRow("name with a blank") << false
                                       << QStringList{"create", store, "--name", "H Q", "--password-file", pw} << none
                                       << 65 << "the post office name must be one word without blanks";
    // Tool() hands over a closed pipe as standard input, so there is no terminal on it to prompt
    // at.
    QTest::newRow("no terminal for the password") << false << QStringList{"create", store, "--name", "HQ"} << none
                                                  << 64 << "no terminal to ask for the password";
    QTest::newRow("missing password file")
        << false << QStringList{"create", store, "--name", "HQ", "--password-file", "missing.txt"} << none << 66
        << "cannot read the password file missing.txt";
    // latin1.txt holds the byte 0xE4 followed by "s". In UTF-8 that byte opens a sequence of three
    // and needs a continuation byte next, so the text cannot be decoded.
    QTest::newRow("password file not UTF-8")
        << false << QStringList{"create", store, "--name", "HQ", "--password-file", "latin1.txt"} << none << 65
        << "the password file latin1.txt is not UTF-8 text";
    // The file is refused before its content is compared with the store's password; otherwise this
    // would end with 77, as the wrong password does in the last row.
    QTest::newRow("current password file not UTF-8")
        << true << QStringList{"passwd", store, "--current-password-file", "latin1.txt", "--password-file", pw} << none
        << 65 << "the password file latin1.txt is not UTF-8 text";
    QTest::newRow("empty password file") << false
                                         << QStringList{"create", store, "--name", "HQ", "--password-file", "empty.txt"}
                                         << none << 65 << "holds no password on its first line";
    // Store name and password file are in order here, so only the missing --force stands in the
    // way.
    QTest::newRow("existing store without --force")
        << true << QStringList{"create", store, "--name", "HQ", "--password-file", pw} << none << 73
        << "already holds a post office store; use --force to replace it";
    QTest::newRow("unreadable CSV") << true << QStringList{"import", store, "missing.csv"} << none << 66
                                    << "cannot read missing.csv";
    QTest::newRow("CSV quote not closed") << true << QStringList{"import", store, "entries.csv"}
                                          << QByteArray("user,Ann,HQ\nuser,\"Bob,HQ\n") << 65
                                          << "entries.csv:2: a quoted field is not closed; nothing was imported";
    QTest::newRow("CSV field count") << true << QStringList{"import", store, "entries.csv"}
                                     << QByteArray("user,Ann,HQ\nuser,Bob\n") << 65
                                     << "entries.csv:2: 2 fields where type, name and address are expected";
    QTest::newRow("CSV entry type") << true << QStringList{"import", store, "entries.csv"}
                                    << QByteArray("type,name,address\ngroup,Sales,HQ\n") << 65
                                    << "entries.csv:2: unknown entry type \"group\"";
    QTest::newRow("CSV post office with a blank") << true << QStringList{"import", store, "entries.csv"}
                                                  << QByteArray("postoffice,EAST,../East Side\n") << 65
                                                  << "entries.csv:1: a post office's name and address must each be one word";
    QTest::newRow("CSV empty name") << true << QStringList{"import", store, "entries.csv"}
                                    << QByteArray("user,,HQ\n") << 65 << "entries.csv:1: the name is empty";
    // The byte 0xFC occurs nowhere in UTF-8. As above, the good first line must not be imported on
    // its own.
    QTest::newRow("CSV not UTF-8") << true << QStringList{"import", store, "entries.csv"}
                                   << QByteArray("user,Ann,HQ\nuser,M\xfcller,HQ\n") << 65
                                   << "entries.csv:2: the line is not UTF-8 text; nothing was imported";
    // The CSV file is there and in order, so the 66 is about the missing store.
    QTest::newRow("import into no store") << false << QStringList{"import", store, "entries.csv"}
                                          << QByteArray("user,Ann,HQ\n") << 66 << "is not a post office store";
    QTest::newRow("add-user without a name") << true << QStringList{"add-user", store} << none << 64
                                             << "add-user needs the store's location and the user's name";
    QTest::newRow("add-postoffice with a blank")
        << true << QStringList{"add-postoffice", store, "EAST", "../East Side"} << none << 65
        << "must each be one word without blanks";
    QTest::newRow("list no store") << false << QStringList{"list", store} << none << 66 << "is not a post office store";
    QTest::newRow("passwd with the wrong password")
        << true << QStringList{"passwd", store, "--current-password-file", "wrong.txt", "--password-file", pw} << none
        << 77 << "the current password is not right";
}

void TestPostOfficeTool::badInput()
{
    QFETCH(bool, storeExists);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, csv);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // All password files are written for every row, so a row picks one by name. missing.txt is the
    // one name that is left without a file.
    WriteFile(QStringLiteral("password.txt"), Password.toUtf8() + '\n');
    WriteFile(QStringLiteral("wrong.txt"), "not-it\n");
    WriteFile(QStringLiteral("empty.txt"), "\n");
    WriteFile(QStringLiteral("latin1.txt"), "p\xe4sse\n");
    if (!csv.isEmpty())
        WriteFile(QStringLiteral("entries.csv"), csv);
    // The store's bytes before the run, compared after it; stays empty and unused in rows without
    // a store.
    QByteArray before;
    if (storeExists) {
        TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password,
                         TestStores::Users(2, QStringLiteral("HQ")));
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
    }

    const Run run = Tool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Errors belong on standard error alone, so that a script reading the tool's output never
    // takes a message for data.
    QCOMPARE(run.out, QString());
    // A failed command leaves the store as it was, or makes none.
    QFile file(StoreFile());
    if (storeExists) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    } else {
        QVERIFY(!file.exists());
    }
    // No message may repeat the password, even where it was read from a file.
    QVERIFY(!run.err.contains(Password));
    // At most the directory file: with a store it is the one file there, without one HQ does not
    // exist and the list is empty. Hidden files are included so that a temporary file with a
    // leading dot is found too.
    const QStringList leftovers = QDir(Path(QStringLiteral("HQ"))).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.size() <= 1, qPrintable(leftovers.join(QLatin1Char(' '))));
}

// With whole set, the output must equal out; otherwise it need only begin with it, which leaves
// the rest of the usage text free to change.
void TestPostOfficeTool::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("whole");

    const QString usage = QStringLiteral("Usage:\n  tessaline-postoffice create LOCATION");
    const QString version = QStringLiteral("tessaline-postoffice 1.0\n");
    QTest::newRow("--help") << QStringList{"--help"} << usage << false;
    QTest::newRow("-h") << QStringList{"-h"} << usage << false;
    QTest::newRow("help") << QStringList{"help"} << usage << false;
    QTest::newRow("--version") << QStringList{"--version"} << version << true;
    QTest::newRow("-v") << QStringList{"-v"} << version << true;
    // No store is made in this test, so a list that was carried out would fail here instead of
    // printing the version.
    QTest::newRow("--version after a command") << QStringList{"list", "HQ", "--version"} << version << true;
}

// Either is answered on standard output with success, whatever else the command line holds.
void TestPostOfficeTool::helpAndVersion()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(bool, whole);

    const Run run = Tool(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    if (whole)
        QCOMPARE(run.out, out);
    else
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
}

// A byte that is not UTF-8 in an argument, as a shell passes it from a name
// in another encoding: refused, rather than read with a replacement
// character as another name (create made a store at such a name).
void TestPostOfficeTool::argumentNotUtf8IsRefused_data()
{
    // The rows are shell text, because a QString holds Unicode and cannot carry a lone byte to the
    // process. printf makes that byte from the octal \374, which is 3*64 + 7*8 + 4 = 252, or 0xFC.
    QTest::addColumn<QString>("arguments");
    QTest::newRow("create location") << "create \"$(printf 'Z\\374rich')\" --name HQ --password-file password.txt";
    QTest::newRow("create name") << "create NEW --name \"$(printf 'Z\\374rich')\" --password-file password.txt";
    QTest::newRow("add-user name") << "add-user HQ \"$(printf 'M\\374ller')\"";
    QTest::newRow("list location") << "list \"$(printf 'Z\\374rich')\"";
}

void TestPostOfficeTool::argumentNotUtf8IsRefused()
{
    QFETCH(QString, arguments);
    WriteFile(QStringLiteral("password.txt"), Password.toUtf8() + '\n');
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray store = file.readAll();
    // Taken before the run, so that a store made under a name with a replacement character would
    // show up as an additional entry.
    const QStringList before = QDir(m_home->WorkDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // After -c and its text, sh takes the next argument as $0, so the tool's path reaches exec
    // without being quoted into the text. exec puts the tool in the shell's place, which makes the
    // exit code and both streams the tool's own.
    const Run run = Tool({QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments,
                          QStringLiteral(SIZER_POSTOFFICE_TOOL)},
                         QStringLiteral("/bin/sh"));
    QCOMPARE(run.exitCode, 64);
    QVERIFY2(run.err.contains(QStringLiteral("is not UTF-8 text")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(QDir(m_home->WorkDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), store);
}

void TestPostOfficeTool::csvToListingRoundTrip()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    // Covers what an export may hold: a byte order mark, a header, CRLF line ends and an empty
    // line, none of which gives an entry. Types come as words in any of several spellings or as
    // numbers. Quotes keep the comma in "Archer, Ann" and a doubled quote stands for one. Blanks
    // around Bob Baker are dropped, and his empty address becomes HQ.
    WriteFile(QStringLiteral("export.csv"),
              "\xEF\xBB\xBFType,Name,Address\r\n"
              "user,\"Archer, Ann\",HQ\r\n"
              "User, Bob Baker ,\r\n"
              "\r\n"
              "259,\"Carol \"\"CJ\"\" Jones\",HQ\r\n"
              "postoffice,HQ,HQ\r\n"
              "Post Office,EAST,../EAST\r\n"
              "274,WEST,/srv/po/west\r\n"
              "7,Bulletin,HQ\r\n");
    const Run import = Tool({QStringLiteral("import"), QStringLiteral("HQ"), QStringLiteral("export.csv")});
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(import.err, QString());

    const Run list = Tool({QStringLiteral("list"), QStringLiteral("HQ")});
    QCOMPARE(list.exitCode, 0);
    // The words user and postoffice became 45 and 273, while numbers stay as given. The last line
    // counts 45, 45 and 259 as three users, 273, 273 and 274 as three post office entries, and 7
    // as the one other entry.
    QCOMPARE(list.out, QStringLiteral("Post office HQ, store version 1\n"
                                      "45\tArcher, Ann at HQ\n"
                                      "45\tBob Baker at HQ\n"
                                      "259\tCarol \"CJ\" Jones at HQ\n"
                                      "273\tHQ at HQ\n"
                                      "273\tEAST at ../EAST\n"
                                      "274\tWEST at /srv/po/west\n"
                                      "7\tBulletin at HQ\n"
                                      "3 users, 3 post office entries, 1 other entries\n"));
    // A listing must not show the line in which the store keeps the derived password.
    QVERIFY(!list.out.contains(QStringLiteral("pbkdf2")));

    // Reads the same store through the application's reader, which shows that what the tool writes
    // is understood there too.
    CPostOfficeReader reader(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password);
    NoWindow window;
    QCOMPARE(reader.Read(window), 0);
    QCOMPARE(reader.m_nUsers, 3);
    QCOMPARE(reader.m_nPostOffices, 1);
    // Three post office entries give two discovered ones, and the first is EAST although HQ's own
    // entry stands before it in the store.
    QCOMPARE(int(reader.m_discovered.size()), 2);
    // A relative address counts from the store's own location: ../EAST seen from HQ is the EAST
    // beside it in the working directory.
    QCOMPARE(reader.m_discovered[0]->m_strLocation, Path(QStringLiteral("EAST")));
}

// A CSV file that is a pipe, as from a conversion ("iconv ... | import HQ
// /dev/stdin"): every line is imported, also those that come late.
void TestPostOfficeTool::importFromAPipe()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    QProcess tool;
    tool.setProgram(QStringLiteral(SIZER_POSTOFFICE_TOOL));
    // Opening /dev/stdin gives the tool the pipe from this test under a file name.
    tool.setArguments({QStringLiteral("import"), QStringLiteral("HQ"), QStringLiteral("/dev/stdin")});
    tool.start();
    QVERIFY(tool.waitForStarted());
    tool.write("user,Ann,HQ\n");
    QVERIFY(tool.waitForBytesWritten());
    // Gives the tool time to read Ann's line and then find the pipe empty but not closed. An
    // import that took this for the end of the file would lose Bob.
    QTest::qWait(300);
    tool.write("user,Bob,HQ\n");
    // Only closing the pipe marks the end of the CSV; without it the import would go on waiting.
    tool.closeWriteChannel();
    // waitForFinished() returns false for a process whose end was already noticed, as can happen
    // in the event loop of qWait(), so the state is asked first.
    QVERIFY(tool.state() == QProcess::NotRunning || tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const Run list = Tool({QStringLiteral("list"), QStringLiteral("HQ")});
    QVERIFY2(list.out.contains(QStringLiteral("45\tAnn at HQ\n45\tBob at HQ\n")), qPrintable(list.out));
}

// Ended while the new directory file is written (Ctrl+C on a long import):
// the store stays as it was, with no part-written file beside it that a read
// would count as storage.
void TestPostOfficeTool::signalWhileWritingLeavesNoFileBehind_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestPostOfficeTool::signalWhileWritingLeavesNoFileBehind()
{
    QFETCH(int, signal);
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    const QDir store(Path(QStringLiteral("HQ")));
    QProcess tool;
    tool.setProgram(QStringLiteral(SIZER_POSTOFFICE_TOOL));
    tool.setArguments({QStringLiteral("import"), QStringLiteral("HQ"), QStringLiteral("/dev/stdin")});
    // As from a terminal, whatever this test inherited (a background job ignores SIGINT).
    tool.setChildProcessModifier([signal] { ::signal(signal, SIG_DFL); });
    tool.start();
    QVERIFY(tool.waitForStarted());
    // The write channel stays open, so the import has to wait with its new file begun. The second
    // file in the store's directory is the sign of that; a signal sent earlier could end the tool
    // before there was anything to clean up.
    tool.write("user,Ann,HQ\n");
    // The rest of the CSV file is still to come.
    QTRY_COMPARE_WITH_TIMEOUT(store.entryList(QDir::Files | QDir::Hidden).size(), 2, 30000);
    QVERIFY(::kill(pid_t(tool.processId()), signal) == 0);
    QVERIFY(tool.waitForFinished(30000));
    // QProcess reports CrashExit for a process that a signal ended. The tool must remove its file
    // and still die by the signal, so that the caller sees how it ended, rather than return an
    // exit code.
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
    QCOMPARE(store.entryList(QDir::Files | QDir::Hidden), QStringList {PostOfficeDirectoryFile::FileName});
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), before);
}

void TestPostOfficeTool::createdStoreIsReadWithItsPassword()
{
    // The CRLF must not become part of the password: the reader below opens the store with
    // Password alone.
    WriteFile(QStringLiteral("password.txt"), Password.toUtf8() + "\r\n");
    // Gives the option and its value as one argument joined by "="; the other tests pass them as
    // two.
    const QStringList create = {QStringLiteral("create"), QStringLiteral("HQ"), QStringLiteral("--name"),
                                QStringLiteral("HQ"), QStringLiteral("--password-file=password.txt")};
    const Run run = Tool(create);
    QCOMPARE(run.exitCode, 0);
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file holds a value derived with PBKDF2 in place of the password.
    QVERIFY(!text.contains(Password.toUtf8()));
    QVERIFY(text.contains("Password: pbkdf2-sha256$600000$"));

    // Asks for "hq" where the store was created as HQ; the case of the name must not matter when
    // it is opened.
    CPostOfficeReader reader(Path(QStringLiteral("HQ")), QStringLiteral("hq"), Password);
    NoWindow window;
    QCOMPARE(reader.Read(window), 0);
    QCOMPARE(reader.m_nUsers, 0);

    // Replacing it needs --force; a version the reader does not know is refused at open.
    QCOMPARE(Tool(create).exitCode, 73);
    // The same arguments with --force added replace the store that has just been refused.
    const Run forced = Tool(create + QStringList{QStringLiteral("--force"), QStringLiteral("--store-version"),
                                                  QStringLiteral("2")});
    QCOMPARE(forced.exitCode, 0);
    CPostOfficeReader later(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password);
    // Read() gives 1 for a store it cannot open, and m_nStatus tells the cause: 4 here for the
    // version, 3 in changingThePassword for the password.
    QCOMPARE(later.Read(window), 1);
    QCOMPARE(later.m_nStatus, 4);
}

void TestPostOfficeTool::changingThePassword()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password,
                     TestStores::Users(3, QStringLiteral("HQ")));
    // This file has no line end and new.txt has one. Both must give the password without it.
    WriteFile(QStringLiteral("current.txt"), Password.toUtf8());
    WriteFile(QStringLiteral("new.txt"), "brand-new-2\n");
    const Run run = Tool({QStringLiteral("passwd"), QStringLiteral("HQ"), QStringLiteral("--current-password-file"),
                          QStringLiteral("current.txt"), QStringLiteral("--password-file"), QStringLiteral("new.txt")});
    QCOMPARE(run.exitCode, 0);

    NoWindow window;
    // The old password must stop working, not just the new one start to.
    CPostOfficeReader old(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password);
    QCOMPARE(old.Read(window), 1);
    QCOMPARE(old.m_nStatus, 3);
    CPostOfficeReader reader(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), QStringLiteral("brand-new-2"));
    QCOMPARE(reader.Read(window), 0);
    QCOMPARE(reader.m_nUsers, 3); // the entries stay
}

void TestPostOfficeTool::addingEntries()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    // A hand-edited store whose last line has no line end.
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::Append));
    // Were the next entry simply appended, Zed's line would become "45\tZed at HQ45\tAnn Archer at
    // HQ". The tool has to end the line first.
    file.write("# kept comment\n45\tZed at HQ");
    file.close();
    QCOMPARE(Tool({QStringLiteral("add-user"), QStringLiteral("HQ"), QStringLiteral("Ann Archer")}).exitCode, 0);
    QCOMPARE(Tool({QStringLiteral("add-postoffice"), QStringLiteral("HQ"), QStringLiteral("EAST"),
                   QStringLiteral("../EAST")})
                 .exitCode,
             0);
    const Run list = Tool({QStringLiteral("list"), QStringLiteral("HQ")});
    QCOMPARE(list.exitCode, 0);
    // New entries come after those already there, in the order of the commands. Ann was added
    // without an address and got HQ.
    QCOMPARE(list.out, QStringLiteral("Post office HQ, store version 1\n"
                                      "45\tZed at HQ\n"
                                      "45\tAnn Archer at HQ\n"
                                      "273\tEAST at ../EAST\n"
                                      "2 users, 1 post office entries, 0 other entries\n"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // list does not show comments, so the file itself is searched. The comment has to outlast both
    // changes.
    QVERIFY(file.readAll().contains("# kept comment\n"));
}

// A store's files are regular files: a link in the directory file's place is
// neither written through nor read, and a FIFO does not hold the tool up.
// Two changes at once, as from a script run in parallel: the second one
// builds on what the first has written. The test is the first, writing while
// it holds the store as a writer would; the tool's change must wait for it.
void TestPostOfficeTool::aChangeWaitsForTheOneBefore()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    // The lock is taken on the directory because the directory file is replaced below, and a lock
    // on that file would stay with the old one. O_CLOEXEC keeps the descriptor out of the tool: a
    // flock lasts until every copy of its descriptor is closed, so an inherited copy would leave
    // the tool waiting for a lock that it holds open itself.
    const int directory
        = ::open(QFile::encodeName(Path(QStringLiteral("HQ"))).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(directory >= 0);
    QVERIFY(::flock(directory, LOCK_EX) == 0);
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Prepared before the tool starts, so it lacks Alpha. A tool that wrote without waiting would
    // have its entry overwritten by this content.
    const QByteArray changed = file.readAll() + "45\tBeta at HQ\n";
    file.close();

    QProcess tool;
    tool.setProgram(QStringLiteral(SIZER_POSTOFFICE_TOOL));
    tool.setArguments({QStringLiteral("add-user"), QStringLiteral("HQ"), QStringLiteral("Alpha")});
    tool.start();
    QVERIFY(tool.waitForStarted());
    // Time for a change that does not wait to be written; one that waits is still running.
    tool.waitForFinished(1500);
    WriteFile(QStringLiteral("HQ/beta.new"), changed);
    // The old file has to be removed first, since QFile::rename() does not replace an existing
    // one. In between the store has no directory file, which the tool must not see; the lock is
    // still held here for that reason.
    QVERIFY(QFile::remove(StoreFile()) && QFile::rename(Path(QStringLiteral("HQ/beta.new")), StoreFile()));
    ::close(directory);

    // A tool that did not wait has already ended by now; the listing below then tells, as Alpha is
    // not in it.
    QVERIFY(tool.state() == QProcess::NotRunning || tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const Run list = Tool({QStringLiteral("list"), QStringLiteral("HQ")});
    // Beta before Alpha shows that the tool read the store after the lock was released and added
    // to what it found, rather than writing back an earlier state.
    QVERIFY2(list.out.contains(QStringLiteral("45\tBeta at HQ\n45\tAlpha at HQ\n")), qPrintable(list.out));
}

// The kind says what stands in the directory file's place: a link to a good store, a FIFO, or a
// link to a FIFO.
void TestPostOfficeTool::storeFileThatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString store = QStringLiteral("HQ");
    // With --force the refusal cannot come from the rule that an existing store is kept. create
    // ends with 73, as it would write there, whereas the other commands fail with 66 on reading
    // the store first.
    const QStringList create = {"create", store, "--name", "HQ", "--password-file", "password.txt", "--force"};
    const QStringList addUser = {"add-user", store, "Ann"};
    const QStringList addPostOffice = {"add-postoffice", store, "EAST", "../EAST"};
    const QStringList import = {"import", store, "entries.csv"};
    const QStringList passwd
        = {"passwd", store, "--current-password-file", "password.txt", "--password-file", "password.txt"};
    const QStringList list = {"list", store};
    const QString link = QStringLiteral("a symbolic link, not a regular file");
    const QString notRegular = QStringLiteral("is not a regular file");
    QTest::newRow("link: create --force") << "link" << create << 73 << notRegular;
    QTest::newRow("link: add-user") << "link" << addUser << 66 << link;
    QTest::newRow("link: add-postoffice") << "link" << addPostOffice << 66 << link;
    QTest::newRow("link: import") << "link" << import << 66 << link;
    QTest::newRow("link: passwd") << "link" << passwd << 66 << link;
    QTest::newRow("link: list") << "link" << list << 66 << link;
    QTest::newRow("FIFO: create --force") << "fifo" << create << 73 << notRegular;
    QTest::newRow("FIFO: add-user") << "fifo" << addUser << 66 << "not a regular file";
    QTest::newRow("FIFO: import") << "fifo" << import << 66 << "not a regular file";
    QTest::newRow("FIFO: list") << "fifo" << list << 66 << "not a regular file";
    // Following this link would lead to a FIFO. The message must be about the link, which shows
    // that the tool judged the entry itself and not what it points to.
    QTest::newRow("link to a FIFO: list") << "link to fifo" << list << 66 << link;
    QTest::newRow("link to a FIFO: import") << "link to fifo" << import << 66 << link;
}

void TestPostOfficeTool::storeFileThatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    WriteFile(QStringLiteral("password.txt"), Password.toUtf8() + '\n');
    WriteFile(QStringLiteral("entries.csv"), "user,Ann,HQ\n");
    // The link points at a store elsewhere, which must stay as it is.
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    TestStores::Make(elsewhere, QStringLiteral("HQ"), Password, TestStores::Users(2, QStringLiteral("HQ")));
    const QString target = QDir(elsewhere).filePath(PostOfficeDirectoryFile::FileName);
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    const QByteArray before = targetFile.readAll();
    targetFile.close();
    // Only the directory is made; what goes into the directory file's place depends on the kind.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("HQ"))));
    // For "fifo" the FIFO is itself the directory file. For "link to fifo" it lies outside the
    // store as "pipe" and the link leads to it. The kind "link" makes none.
    const QString fifo = kind == QLatin1String("fifo") ? StoreFile() : Path(QStringLiteral("pipe"));
    if (kind != QLatin1String("link"))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(target, StoreFile()));
    if (kind == QLatin1String("link to fifo"))
        QVERIFY(QFile::link(fifo, StoreFile()));

    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A tool
    // that did so would run into the time limit in Tool().
    const Run run = Tool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Neither create --force nor passwd may have written through the link into the other store.
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    QCOMPARE(targetFile.readAll(), before);
    struct stat status {};
    // lstat looks at the entry itself, where stat would follow the link. The link or FIFO must
    // still be there and must not have been replaced by a regular file.
    QCOMPARE(::lstat(QFile::encodeName(StoreFile()).constData(), &status), 0);
    QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
    // Nothing was left beside it.
    QCOMPARE(QDir(Path(QStringLiteral("HQ"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {PostOfficeDirectoryFile::FileName});
}

void TestPostOfficeTool::byteOrderMarkIsSkipped()
{
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password,
                     TestStores::Users(1, QStringLiteral("HQ")));
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    // Writes the store back with the three bytes of the mark in front, as some editors save it. If
    // they were not skipped, they would count as part of the first line.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\xEF\xBB\xBF" + text);
    file.close();
    const Run list = Tool({QStringLiteral("list"), QStringLiteral("HQ")});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out, QStringLiteral("Post office HQ, store version 1\n"
                                      "45\tUser1 at HQ\n"
                                      "1 users, 0 post office entries, 0 other entries\n"));
    // A command that changes the store reads it first, so it has to get past the mark as well.
    QCOMPARE(Tool({QStringLiteral("add-user"), QStringLiteral("HQ"), QStringLiteral("Ann")}).exitCode, 0);
}

// With no room left, a command that writes says why, in the system's words,
// and leaves the store as it was.
void TestPostOfficeTool::fullDiskSaysWhy_data()
{
    QTest::addColumn<QStringList>("args");
    // Lies on the small filesystem, unlike the password and CSV files, which stay readable and
    // writable however full that one is.
    const QString store = QStringLiteral("disk/HQ");
    QTest::newRow("add-user") << QStringList {"add-user", store, "Ann Archer"};
    QTest::newRow("add-postoffice") << QStringList {"add-postoffice", store, "EAST", "../EAST"};
    QTest::newRow("import") << QStringList {"import", store, "entries.csv"};
    QTest::newRow("passwd") << QStringList {"passwd", store, "--current-password-file", "password.txt",
                                            "--password-file", "password.txt"};
    QTest::newRow("create --force")
        << QStringList {"create", store, "--name", "HQ", "--password-file", "password.txt", "--force"};
}

void TestPostOfficeTool::fullDiskSaysWhy()
{
    QFETCH(QStringList, args);
    // Declared ahead of the QFile, which is still open at the end of the test: locals are
    // destroyed in reverse order, so the file is closed before disk goes.
    SmallFilesystem disk(Path(QStringLiteral("disk")));
    if (!disk.Mounted())
        QSKIP("needs root to mount a small tmpfs");
    WriteFile(QStringLiteral("password.txt"), Password.toUtf8() + '\n');
    WriteFile(QStringLiteral("entries.csv"), "user,Ann,HQ\nuser,Bob,HQ\n");
    const QString location = Path(QStringLiteral("disk/HQ"));
    // The store must be made while there is room; Fill() below takes what is left.
    TestStores::Make(location, QStringLiteral("HQ"), Password, TestStores::Users(20, QStringLiteral("HQ")));
    const QString store = QDir(location).filePath(PostOfficeDirectoryFile::FileName);
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(disk.Fill());

    const Run run = Tool(args);
    QCOMPARE(run.exitCode, 73);
    // This is the system's text for ENOSPC in English, so the check relies on the tool running
    // with such messages.
    QVERIFY2(run.err.contains(QStringLiteral("No space left on device")), qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The attempt may not leave a part-written file behind, which would also go on using up the
    // full disk.
    QCOMPARE(QDir(location).entryList(QDir::Files | QDir::Hidden), QStringList {PostOfficeDirectoryFile::FileName});
}

// Each signal that ends a program, while the prompt has echo off.
void TestPostOfficeTool::signalAtThePromptRestoresTheTerminal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    // Not among the rows for writing above. By default this signal ends a program with a core dump
    // as well.
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void TestPostOfficeTool::signalAtThePromptRestoresTheTerminal()
{
    QFETCH(int, signal);
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    PseudoTerminal terminal;
    // Echo has to be on at the start, or finding it on at the end would prove nothing.
    QVERIFY(terminal.EchoOn());
    // Without password files passwd has to prompt. The working directory is passed along because
    // HQ is a relative location.
    QVERIFY(terminal.Start(QStringLiteral(SIZER_POSTOFFICE_TOOL), {QStringLiteral("passwd"), QStringLiteral("HQ")},
                           m_home->WorkDir()));
    QVERIFY(terminal.WaitForOutput("Current post office password: ", 30000));
    // The prompt's text alone does not show that echo is off yet. A signal sent too early would
    // find a terminal with nothing to restore.
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.EchoOn(), 10000);
    terminal.Signal(signal);
    const int status = terminal.WaitForEnd(30000);
    // The tool has to end by the signal itself and not with an exit code, yet put echo back on
    // before that. A shell left without echo would not show what is typed next.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QVERIFY(terminal.EchoOn());
    // Nothing was begun in the store before the passwords were in.
    QCOMPARE(QDir(Path(QStringLiteral("HQ"))).entryList(QDir::Files | QDir::Hidden),
             QStringList {PostOfficeDirectoryFile::FileName});
}

// SIGQUIT at the second prompt of passwd, with the current password read and
// checked, under a real core limit: no core is written.
void TestPostOfficeTool::passwordStaysOutOfCoreDumps()
{
    // An empty reason means that a core would be found if one were written. Otherwise the absence
    // of a core file would say nothing, so the test is skipped.
    if (const QString reason = PseudoTerminal::CoresNotFindable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    TestStores::Make(Path(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, {});
    // The last argument to Start() below is the core limit, 64L << 20 = 67108864 bytes, so that a
    // limit of zero cannot be what keeps the core away.
    PseudoTerminal terminal;
    // The sanitizers' own default is no core at all.
    QVERIFY(terminal.Start(QStringLiteral(SIZER_POSTOFFICE_TOOL), {QStringLiteral("passwd"), QStringLiteral("HQ")},
                           m_home->WorkDir(), {QStringLiteral("ASAN_OPTIONS=disable_coredump=0")}, 64L << 20));
    QVERIFY(terminal.WaitForOutput("Current post office password: ", 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.EchoOn(), 10000);
    // Written only once echo is off, as the terminal would otherwise repeat the password in its
    // output. The newline ends the line for the waiting prompt.
    QVERIFY(terminal.Write(Password.toUtf8() + '\n'));
    // This prompt comes only after the current password was accepted, so by now the tool has had
    // it in memory.
    QVERIFY(terminal.WaitForOutput("New post office password: ", 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.EchoOn(), 10000);
    terminal.Signal(SIGQUIT);
    const int status = terminal.WaitForEnd(60000);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGQUIT);
    // The wait status is checked as well as the file, because a core could be written under a name
    // other than "core".
    QVERIFY(!WCOREDUMP(status));
    QVERIFY(!QFile::exists(Path(QStringLiteral("core"))));
    QCOMPARE(QDir(Path(QStringLiteral("HQ"))).entryList(QDir::Files | QDir::Hidden),
             QStringList {PostOfficeDirectoryFile::FileName});
}

SIZER_TEST_CLASS(TestPostOfficeTool)
#include "TestPostOfficeTool.moc"
