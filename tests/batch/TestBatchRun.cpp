/*
 * Runs the sizer program in batch mode on an answers file and compares its exit code, output lines
 * and error text with literal expectations. A test prepares files in the working directory of a
 * fresh TestHome, starts the program through RunSizer and then checks the SizerRun it returns,
 * along with any report left on disk. The exit codes told apart are 0 for a list of solutions, 1
 * when nothing fits, 2 for a wrong command line or answers file, 3 when the configurator cannot be
 * asked, and 4 for unusable data or report files. Tests of the configurator check start a loopback
 * server and point the profile at it before the run; the others pass --no-check or must fail
 * before any request is sent.
 */
#include "LoopbackHttpServer.h"
#include "SizerProcess.h"
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "BuildSettings.h"
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

namespace {

// Compared character by character with the error output, so the space after each line break and
// the missing space after "program." are part of the expectation.
const QString ConnectionWarning = QStringLiteral(
    "Orvane Configurator may not work because internet connection is not available.\n Click OK to continue the "
    "program.The solution list may contain invalid configurations. \n Click Cancel to exit the program");
const QString NoConfigurationMessage =
    QStringLiteral("Tessaline Migration Sizer for cc:Mail is not able to suggest a configuration!");

// The first ten solutions for the shipped answers when none has been rejected. The list is a cut
// from a longer one: when the configurator refuses a row, an eleventh solution moves up. The
// numbers are part of the text, so a test that expects a shifted row has to replace the prefix.
const QStringList ShippedExampleLines{
    QStringLiteral("1. 1xOrvane Pro 1800 2XPentium III 500MHz"),
    QStringLiteral("2. 1xOrvane Pro 1850R 2XPentium III 500MHz"),
    QStringLiteral("3. 1xOrvane Server 3000 2XPentium II Xeon 400MHz"),
    QStringLiteral("4. 1xOrvane Server 3000 2XPentium III Xeon 500MHz"),
    QStringLiteral("5. 1xOrvane Server 3200 2XPentium III Xeon 500MHz"),
    QStringLiteral("6. 1xOrvane Server 3200 2XPentium III Xeon 550MHz"),
    QStringLiteral("7. 1xOrvane Server 3200 3XPentium II Xeon 450MHz"),
    QStringLiteral("8. 1xOrvane Server 3400 4XPentium III Xeon 500MHz"),
    QStringLiteral("9. 1xOrvane Server 3400R 2XPentium III Xeon 550MHz"),
    QStringLiteral("10. 1xOrvane Server 3400 4XPentium III Xeon 550MHz"),
};

QString ShippedExample()
{
    return TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini");
}

// Truncates, so a test can write the same answers file again for a second run. The content is
// flushed and closed when the QFile goes out of scope, which is before the caller starts the
// program. A file that cannot be opened ends the whole test program through qFatal, as a helper
// outside a test function cannot fail just the one test.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// CPostOfficeReader::Read reports to a ParsingProgress; this one ignores the calls, so a test can
// read a post office directly without a dialog.
class QuietProgress : public ParsingProgress {
public:
    void Show() override {}
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void Close() override {}
};

}

// Qt Test finds the private slots through the meta-object and runs them in the order declared; a
// slot ending in _data supplies the rows for the slot of the same name. Sizer is declared outside
// the slots section, so it is not taken for a test.
class TestBatchRun : public QObject {
    Q_OBJECT
private slots:
    // Called before every test and again for every data row, so files written by one case are not
    // there for the next.
    void init() { m_home = std::make_unique<TestHome>(); }
    // Runs after a failed test too. Resetting here destroys the old home before init builds the
    // next; assigning over it would construct the new one first.
    void cleanup() { m_home.reset(); }

    void sizesTheShippedExampleWithoutADisplay();
    void eachSolutionIsCheckedWithTheConfigurator();
    void anUnreachableConfiguratorLeavesTheSolutionsUnchecked();
    void withoutTheNetworkModuleTheConfiguratorIsUnreachable();
    void noSolutionEndsWithCodeOne();
    void twoSpellingsOfThePerformanceDataAreNotMixed();
    void unreadablePerformanceDataEndsWithCodeFour();
    void badAnswersEndBeforeAnythingIsComputed();
    void commandLine_data();
    void commandLine();
    void missingDataFilesEndWithCodeFour();
    void aSavedReportsFolderKeepsTheInstalledData();
    void readsThePostOfficesItNames();
    void sizesTheShippedPostOfficeExample();
    void presetDominoUsersMustBeInRange();
    void postOfficeFaults_data();
    void postOfficeFaults();
    void reportWithTheChosenSolutionsAndTheLogo();
    void reportFaults_data();
    void reportFaults();
    void reportThatCannotBeWrittenEndsWithCodeFour();

private:
    // For runs with the default program and nothing on standard input. Tests that feed passwords
    // or start a copied program call RunSizer directly, whose further arguments are the input and
    // then the program path.
    SizerRun Sizer(const QStringList& arguments)
    {
        return RunSizer(arguments, m_home->WorkDir(), m_home->ConfigDir());
    }

    // Null outside the span from init to cleanup, so Sizer may be called only from within a test.
    std::unique_ptr<TestHome> m_home;
};

void TestBatchRun::sizesTheShippedExampleWithoutADisplay()
{
    // With --no-check no server or profile is needed, and the unasked configurator is no fault:
    // the code is 0, not 3.
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, ShippedExampleLines);
    QCOMPARE(run.err, QString());
}

void TestBatchRun::eachSolutionIsCheckedWithTheConfigurator()
{
    // The server is created first because the profile needs its URL, and it has to outlive the run
    // that sends requests to it.
    LoopbackHttpServer server;
    // The request target decides the answer, so one model is refused while the rest pass. The
    // closing "&" ends the value, so a longer system name beginning with S3000R would not match.
    // "AnyErrors = true" in the body is what makes the program drop the solution.
    server.SetRule([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Answer answer;
        answer.body = request.target.contains("System=S3000R&") ? "<p>AnyErrors = true</p> errors" : "<p>fine</p>";
        return answer;
    });
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The rejected Server 3000 (3.) is dropped and the list closes up with the next rows.
    QCOMPARE(run.out.size(), 10);
    QCOMPARE(run.out.at(1), ShippedExampleLines.at(1));
    // The former row 4 must now be row 3: mid(3) cuts "4. " from its text and "3. " takes its
    // place. The three characters fit one-digit numbers only; "10. " has four.
    QCOMPARE(run.out.at(2), ShippedExampleLines.at(3).mid(3).prepend(QStringLiteral("3. ")));
    QVERIFY(!run.out.join('\n').contains(QStringLiteral("Server 3000 2XPentium II Xeon 400MHz")));
    // This row is not among ShippedExampleLines, which shows that the list was filled up again to
    // ten rather than left at nine.
    QCOMPARE(run.out.at(9), QStringLiteral("10. 1xOrvane Server 5000 4XPentium II Xeon 450MHz"));
    // Ten solutions kept and one dropped make eleven checks at the least. A lower bound leaves
    // room for further requests.
    QVERIFY(server.Requests().size() >= 11);
}

void TestBatchRun::anUnreachableConfiguratorLeavesTheSolutionsUnchecked()
{
    // The server does answer, but with status 503 throughout. An HTTP error therefore counts as an
    // unreachable configurator, not as a verdict on a solution.
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer failure;
    failure.status = 503;
    server.SetAnswer(failure);
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample()});
    // Code 3 does not mean an empty result: the full list is still printed, unchecked, and the
    // warning goes to the error output.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, ShippedExampleLines);
    QVERIFY2(run.err.startsWith(ConnectionWarning + QLatin1Char('\n')), qPrintable(run.err));
    // The warning comes once for the run, not once for each of the ten solutions.
    QCOMPARE(run.err.count(QStringLiteral("Click Cancel to exit")), 1);
}

// The network side is a module found beside the program's; a copy of the
// program elsewhere runs without it and treats the configurator as unreachable.
void TestBatchRun::withoutTheNetworkModuleTheConfiguratorIsUnreachable()
{
    // A working server is kept ready so that the zero request count at the end shows that nothing
    // was sent, not that nobody was listening.
    LoopbackHttpServer server;
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    const QString moved = m_home->WorkDir() + QStringLiteral("/moved");
    const QString program = CopyProgramsTo(moved);
    // Both conditions must hold for the case to mean anything: the batch module came along with
    // the copy, and the network module did not.
    QVERIFY(QFileInfo::exists(moved + QStringLiteral("/%1/tessaline-sizer-batch.so").arg(QLatin1String(BuildSettings::ModuleDir))));
    QVERIFY(!QFileInfo::exists(moved + QStringLiteral("/%1/libtessaline-sizer-network.so").arg(QLatin1String(BuildSettings::ModuleDir))));
    // Away from the build tree the copy finds its data only in the working directory.
    m_home->CopyShippedData();

    // The empty braces stand for no standard input; they are needed to reach the program argument,
    // which selects the copy.
    const SizerRun run = RunSizer({QStringLiteral("--answers"), ShippedExample()}, m_home->WorkDir(),
                                  m_home->ConfigDir(), {}, program);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, ShippedExampleLines);
    QVERIFY2(run.err.contains(QStringLiteral("The network module cannot be loaded, so no configuration can be checked")),
             qPrintable(run.err));
    // Searched for with contains, not startsWith as in the test above, because the error output
    // also carries the message about the module.
    QVERIFY2(run.err.contains(ConnectionWarning + QLatin1Char('\n')), qPrintable(run.err));
    QCOMPARE(run.err.count(QStringLiteral("Click Cancel to exit")), 1);
    QCOMPARE(server.Requests().size(), 0);
}

void TestBatchRun::noSolutionEndsWithCodeOne()
{
    // Performance data of the working directory, where no row offers 7X24.
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    // A single row, so the outcome depends on nothing but whether this model suits the answers.
    // The shipped PerfData.txt was left out of the copy above to make room for it.
    WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), "900,Model A,CPU A,2,1,2,TA|RA\n");
    const QString answers = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    WriteFile(answers, "[Interview]\nMethod = Offline interview\n[Offline Interview]\nTotal Post Office = 1\n"
                       "Total Storage (MB) = 100\nTotal Users = 100\n[Availability]\nAvailability = 7X24\n");
    const SizerRun run = Sizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QStringList());
    // The message belongs to the error output; standard output stays empty, so a script reading
    // the list gets no stray line.
    QCOMPARE(run.err, NoConfigurationMessage + QLatin1Char('\n'));

    // The same site and data with only the availability changed. That one solution is now found
    // shows that code 1 above came from the availability and not from unusable data.
    WriteFile(answers, "[Interview]\nMethod = Offline interview\n[Offline Interview]\nTotal Post Office = 1\n"
                       "Total Storage (MB) = 100\nTotal Users = 100\n[Availability]\nAvailability = Business Critical\n");
    const SizerRun found = Sizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check")});
    QCOMPARE(found.exitCode, 0);
    QCOMPARE(found.out, QStringList{QStringLiteral("1. 1xModel A 2XCPU A")});
}

// A new data file saved beside the old one under another case: the start-up
// maximum and the solutions come from one and the same file.
void TestBatchRun::twoSpellingsOfThePerformanceDataAreNotMixed()
{
    m_home->CopyShippedData();
    // Needs a file system that tells upper from lower case; elsewhere this write would replace the
    // shipped PerfData.txt. The single small model in it would give a different list, so the
    // unchanged ten lines below show that PerfData.txt was the file used.
    WriteFile(m_home->WorkDir() + QStringLiteral("/perfdata.txt"), "300,Orvane Mini 300,Pentium 200MHz,1,1,1,MT|MR\n");
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, ShippedExampleLines);
    QCOMPARE(run.err, QString());
}

// A directory in the place of the performance data is a broken set of data
// files, not a site that no configuration fits.
void TestBatchRun::unreadablePerformanceDataEndsWithCodeFour()
{
    // PerfData.txt is left out so that its name is free; mkdir would fail on an existing file.
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    QVERIFY(QDir().mkdir(m_home->WorkDir() + QStringLiteral("/PerfData.txt")));
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")});
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(run.out, QStringList());
    // The message is expected twice, so a change in how often the file is opened or the fault
    // reported shows up here.
    QCOMPARE(run.err, QStringLiteral("Unable to open data file\nUnable to open data file\n"));
}

void TestBatchRun::badAnswersEndBeforeAnythingIsComputed()
{
    // This run leaves out --no-check on purpose: had it gone on to compute solutions, its checks
    // would have arrived at this server.
    LoopbackHttpServer server;
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    const QString answers = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    WriteFile(answers, "[Interview]\nMethod = Offline interview\n[Offline Interview]\nTotal Post Office = 1\n"
                       "Total Storage (MB) = 100\nTotal Users = 100\n[Server Preference]\nRAID = RAID 5\n"
                       "Tape Quantity = 9\n");
    const SizerRun run = Sizer({QStringLiteral("--answers"), answers});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QStringList());
    // Both faults come out of one run, in file order; reading does not stop at the first.
    QCOMPARE(run.err, answers + QStringLiteral(":8: RAID: unknown key in [Server Preference]; the keys there are "
                                               "Form Factor, Tape Technology, Tape Quantity, RAID Level\n")
                 + answers + QStringLiteral(":9: Tape Quantity: Please enter an integer between 0 and 7.\n"));
    // Keeps the event loop turning for 100 ms, so a request still under way would be counted
    // before the check for none.
    QTest::qWait(100);
    QCOMPARE(server.Requests().size(), 0);
}

// In these rows "out" is a part to look for in the output, with an empty string meaning no output
// at all, while "err" is the complete error text.
void TestBatchRun::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Starts with a line break because it ends the message it is appended to; the messages in the
    // rows are therefore written without one.
    const QString tryHelp = QStringLiteral("\nTry 'tessaline-sizer --help' for more information.\n");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("tessaline-sizer 1.0")
                             << QString();
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringLiteral("--answers <file>") << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--fast")}
                                    << 2 << QString() << QStringLiteral("tessaline-sizer: Unknown option 'fast'.") + tryHelp;
    // Without --answers an unknown option is refused the same way, never taken for a start of the wizard.
    QTest::newRow("unknown option alone") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                                          << QStringLiteral("tessaline-sizer: Unknown option 'bogus'.") + tryHelp;
    // "--answer" is a prefix of a known option, yet abbreviations are not accepted. The path after
    // it is not complained about: the unknown option is reported first.
    QTest::newRow("a typo of --answers") << QStringList{QStringLiteral("--answer"), ShippedExample()} << 2 << QString()
                                         << QStringLiteral("tessaline-sizer: Unknown option 'answer'.") + tryHelp;
    QTest::newRow("no file") << QStringList{QStringLiteral("--answers")} << 2 << QString()
                             << QStringLiteral("tessaline-sizer: Missing value after '--answers'.") + tryHelp;
    QTest::newRow("no answers") << QStringList{QStringLiteral("--no-check")} << 2 << QString()
                                << QStringLiteral("tessaline-sizer: --no-check needs --answers FILE") + tryHelp;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("--answers"), ShippedExample(), QStringLiteral("extra")}
                                    << 2 << QString() << QStringLiteral("tessaline-sizer: unexpected argument 'extra'") + tryHelp;
    QTest::newRow("solutions without report")
        << QStringList{QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--solutions"), QStringLiteral("1")}
        << 2 << QString() << QStringLiteral("tessaline-sizer: --solutions needs --report OUT.html") + tryHelp;
    // Also covers the form with "=". The fault lies in the file and not in the command line, so
    // the hint about --help is absent although the code is 2 as well.
    QTest::newRow("absent answers file") << QStringList{QStringLiteral("--answers=none.ini")} << 2 << QString()
                                         << QStringLiteral("none.ini: no such file\n");
}

void TestBatchRun::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const SizerRun run = Sizer(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // An empty string is contained in any text, so the search below would pass whatever was
    // printed; the empty case needs an exact comparison.
    if (out.isEmpty())
        QCOMPARE(run.out, QStringList());
    else
        QVERIFY2(run.out.join('\n').contains(out), qPrintable(run.out.join('\n')));
    QCOMPARE(run.err, err);
}

void TestBatchRun::missingDataFilesEndWithCodeFour()
{
    // A copy of the program away from the build tree has no installed data:
    // the working directory's partial set is all there is.
    const QString program = CopyProgramsTo(m_home->Path());
    // The logo is the one file held back. It is required at start even though this run writes no
    // report.
    m_home->CopyShippedData({QStringLiteral("PerfData.txt"), QStringLiteral("ReportTemp.htm")});
    const SizerRun run = RunSizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")},
                                  m_home->WorkDir(), m_home->ConfigDir(), {}, program);
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(run.out, QStringList());
    QCOMPARE(run.err, QStringLiteral("tessaline-sizer: qv_logo.gif is missing from %1/; please reinstall the program\n")
                          .arg(m_home->WorkDir()));
}

// A report saved with its logo in the working directory, as --report leaves
// it, takes nothing from the installation.
void TestBatchRun::aSavedReportsFolderKeepsTheInstalledData()
{
    const QString report = m_home->WorkDir() + QStringLiteral("/site.html");
    const SizerRun first = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check"),
                                  QStringLiteral("--report"), report});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(QFileInfo::exists(m_home->WorkDir() + QStringLiteral("/qv_logo.gif")));

    // The working directory now holds a file named like one of the data files, but no performance
    // data. The run must go on with the installed set and not treat the lone logo as a partial
    // set, as in the test above.
    const SizerRun next = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")});
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(next.out, ShippedExampleLines);
    QCOMPARE(next.err, QString());
}

void TestBatchRun::readsThePostOfficesItNames()
{
    // The shipped samples: HQ names EAST and WEST; only the post offices named are read.
    const QString samples = TestHome::ShippedDataDir() + QStringLiteral("/postoffices");
    // HQ gets its password from this file and EAST, which names no file, from the one line on
    // standard input. The name "hq" in the answers also shows that case does not matter when it is
    // matched with the store.
    WriteFile(m_home->WorkDir() + QStringLiteral("/hq.password"), "sample\n");
    const QString answers = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    WriteFile(answers, "[Interview]\nMethod = Auto detect\n"
                       "[Post Office 1]\nLocation = " + samples.toUtf8() + "/HQ\nName = hq\nPassword File = hq.password\n"
                       "[Post Office 2]\nLocation = " + samples.toUtf8() + "/EAST\nName = EAST\n");
    const SizerRun run = RunSizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check"),
                                   QStringLiteral("--report"), QStringLiteral("site.html")},
                                  m_home->WorkDir(), m_home->ConfigDir(), "sample\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(!run.out.isEmpty());

    // The report shows the totals the two reads give, as the login dialog adds them up.
    QuietProgress progress;
    CPostOfficeReader hq(samples + QStringLiteral("/HQ"), QStringLiteral("hq"), QStringLiteral("sample"));
    CPostOfficeReader east(samples + QStringLiteral("/EAST"), QStringLiteral("EAST"), QStringLiteral("sample"));
    // The totals below are filled by Read, so both calls must come first; 0 is its result for
    // success.
    QCOMPARE(hq.Read(progress), 0);
    QCOMPARE(east.Read(progress), 0);
    QFile report(m_home->WorkDir() + QStringLiteral("/site.html"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray html = report.readAll();
    const int users = hq.m_nUsers + east.m_nUsers;
    char storage[32];
    // The factor is 1/1024 and turns MB into GB: 1536 MB would print as "1.50". The sum is made in
    // float, starting from 0.0f and in the order of the post offices, and widened only afterwards;
    // adding in double could round to another second decimal than the report shows.
    std::snprintf(storage, sizeof storage, "%.2f", double(0.0f + hq.m_fStorageMB + east.m_fStorageMB) * 0.0009765625);
    QVERIFY2(html.contains(QByteArray::number(users)), html.constData());
    QVERIFY2(html.contains(storage), storage);
    // Gives the search above its weight: with no users it would look for "0", which nearly any
    // page contains.
    QVERIFY(users > 0);
}

void TestBatchRun::sizesTheShippedPostOfficeExample()
{
    // HQ's password comes from the file beside the example, EAST's from standard input.
    const SizerRun run = RunSizer({QStringLiteral("--answers"),
                                   TestHome::ShippedDataDir() + QStringLiteral("/postoffices/sample.answers.ini"),
                                   QStringLiteral("--no-check")},
                                  m_home->WorkDir(), m_home->ConfigDir(), "sample\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out.size(), 10);
    QCOMPARE(run.out.first(), QStringLiteral("1. 1xOrvane Pro 1800 2XPentium III 500MHz"));
}

void TestBatchRun::presetDominoUsersMustBeInRange()
{
    // A post office without users: the preset of 0 Domino users is out of the page's range.
    // Few hash iterations: the store names its count, and this case is not about the hash.
    const QString location = m_home->WorkDir() + QStringLiteral("/EMPTY");
    // The writer may be made before its directory exists, but the directory has to be there by the
    // time Create is called. No users are added between Create and Commit, which is what makes the
    // total 0.
    PostOfficeStoreWriter writer(location);
    QVERIFY(QDir().mkpath(location));
    QVERIFY(writer.Create({1, QStringLiteral("EMPTY"), PostOfficePassword::Hash(QStringLiteral("pw"), 16)}, true));
    QVERIFY(writer.Commit());
    const QString answers = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    WriteFile(answers, "[Interview]\nMethod = Auto detect\n[Post Office 1]\nLocation = EMPTY\nName = EMPTY\n");
    const SizerRun run = RunSizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check")},
                                  m_home->WorkDir(), m_home->ConfigDir(), "pw\n");
    QCOMPARE(run.exitCode, 2);
    // No line number follows the file name, unlike other faults in the answers: the value was
    // derived from the post offices and stands on no line. The message therefore says where it
    // came from and which section can set it.
    QCOMPARE(run.err, answers + QStringLiteral(": Domino Users: Please enter an integer between 1 and 10000. (the "
                                               "cc:Mail user total, 0, is taken when the key is left out; set it in "
                                               "[Domino Install])\n"));

    // An explicit 20 lies within 1 to 10000 and replaces the preset, so the same empty post office
    // is now sized.
    WriteFile(answers, "[Interview]\nMethod = Auto detect\n[Post Office 1]\nLocation = EMPTY\nName = EMPTY\n"
                       "[Domino Install]\nDomino Users = 20\n");
    const SizerRun given = RunSizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check")},
                                    m_home->WorkDir(), m_home->ConfigDir(), "pw\n");
    QCOMPARE(given.exitCode, 0);
}

void TestBatchRun::postOfficeFaults_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("err");
    QTest::newRow("wrong password") << QByteArray("[Post Office 1]\nLocation = HQ\nName = HQ\n") << QByteArray("guess\n")
                                    << QStringLiteral(":3: [Post Office 1] HQ: Invalid Password\n");
    QTest::newRow("no password") << QByteArray("[Post Office 1]\nLocation = HQ\nName = HQ\n") << QByteArray()
                                 << QStringLiteral(":3: [Post Office 1] HQ: no password on standard input\n");
    // The password is right for HQ, so the mismatch of the name alone causes the refusal.
    QTest::newRow("name not the store's") << QByteArray("[Post Office 1]\nLocation = HQ\nName = EAST\n")
                                          << QByteArray("sample\n")
                                          << QStringLiteral(":3: [Post Office 1] EAST: Can not open post office\n");
    // "HQ" and "Hq" count as the same post office; the message quotes the later spelling.
    QTest::newRow("twice") << QByteArray("[Post Office 1]\nLocation = HQ\nName = HQ\n"
                                         "[Post Office 2]\nLocation = HQ\nName = Hq\n")
                           << QByteArray("sample\nsample\n")
                           << QStringLiteral(":6: [Post Office 2] Hq: The Post Office \"Hq\" already in list\n");
    // The section is named as the file writes it.
    // What the file holds reaches the terminal as visible escapes, not as the codes themselves.
    QTest::newRow("terminal codes in a name") << QByteArray("[Post Office 1]\nLocation = HQ\nName = E\x1b]0;x\x07\x1b[2J\n")
                                              << QByteArray("sample\n")
                                              << QStringLiteral(":3: [Post Office 1] E\\x1b]0;x\\x07\\x1b[2J: Can not open "
                                                                "post office\n");
    // The number in a section heading may be missing.
    QTest::newRow("section without a number") << QByteArray("[Post Office]\nLocation = HQ\nName = HQ\n")
                                              << QByteArray("guess\n")
                                              << QStringLiteral(":3: [Post Office] HQ: Invalid Password\n");
    // Headings are matched without regard to case, and the numbers need not be consecutive. The
    // first section is good, so the fault has to be pinned on the second, under the heading
    // exactly as written.
    QTest::newRow("section in lower case") << QByteArray("[Post Office 1]\nLocation = HQ\nName = HQ\n"
                                                         "[post office 7]\nLocation = HQ\nName = EAST\n")
                                           << QByteArray("sample\nsample\n")
                                           << QStringLiteral(":6: [post office 7] EAST: Can not open post office\n");
}

void TestBatchRun::postOfficeFaults()
{
    QFETCH(QByteArray, sections);
    QFETCH(QByteArray, input);
    QFETCH(QString, err);
    // Locations relative to the answers file, here beside the samples.
    const QString samples = TestHome::ShippedDataDir() + QStringLiteral("/postoffices");
    const QString answers = m_home->WorkDir() + QStringLiteral("/site.answers.ini");
    // The rows write "Location = HQ", which resolves beside the answers file, so the sample is
    // linked there instead of being named by its full path.
    QVERIFY(QFile::link(samples + QStringLiteral("/HQ"), m_home->WorkDir() + QStringLiteral("/HQ")));
    WriteFile(answers, "[Interview]\nMethod = Auto detect\n" + sections);
    const SizerRun run = RunSizer({QStringLiteral("--answers"), answers, QStringLiteral("--no-check")},
                                  m_home->WorkDir(), m_home->ConfigDir(), input);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QStringList());
    QCOMPARE(run.err, answers + err);
    // "guess" is the wrong password in some rows; what was typed must not be repeated in the error
    // output.
    QVERIFY(!run.err.contains(QStringLiteral("guess")));
}

void TestBatchRun::reportWithTheChosenSolutionsAndTheLogo()
{
    const QString out = m_home->WorkDir() + QStringLiteral("/out");
    // The directory has to exist beforehand: --report refuses a path whose directory is missing.
    QVERIFY(QDir().mkpath(out));
    // The choice is given as "3,1" to show that its order is not kept: solution 1 of the list
    // becomes "Solution 1" in the report and solution 3 becomes "Solution 2".
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check"),
                                QStringLiteral("--report"), QStringLiteral("out/site.html"), QStringLiteral("--solutions"),
                                QStringLiteral("3,1")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, ShippedExampleLines);
    QCOMPARE(run.err, QString());
    QFile report(out + QStringLiteral("/site.html"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray html = report.readAll();
    // Rows in list order, numbered from 1 as the wizard numbers its checked lines.
    QCOMPARE(html.count("Configure</font></font></A></TD>"), 2);
    const qsizetype first = html.indexOf(">Solution 1<");
    const qsizetype second = html.indexOf(">Solution 2<");
    // indexOf gives -1 for a missing text; the comparison with 0 excludes that as well as a wrong
    // order.
    QVERIFY(first > 0 && second > first);
    QVERIFY(html.indexOf("Orvane Pro 1800 Pentium III 500MHz", first) < second);
    QVERIFY(html.indexOf("Orvane Server 3000 Pentium II Xeon 400MHz", second) > second);
    QVERIFY(html.contains("Business Critical"));
    QFile logo(out + QStringLiteral("/qv_logo.gif"));
    QFile shipped(TestHome::ShippedDataDir() + QStringLiteral("/qv_logo.gif"));
    QVERIFY(logo.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    // The logo is placed beside the report, not in the working directory, and is byte for byte the
    // shipped one.
    QCOMPARE(logo.readAll(), shipped.readAll());

    // Without --solutions every solution is reported.
    const SizerRun all = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check"),
                                QStringLiteral("--report"), out + QStringLiteral("/all.html")});
    QCOMPARE(all.exitCode, 0);
    QFile allReport(out + QStringLiteral("/all.html"));
    QVERIFY(allReport.open(QIODevice::ReadOnly));
    QCOMPARE(allReport.readAll().count("Configure</font></font></A></TD>"), 10);
}

// A "%1" in the expected text stands for the working directory, which is not known until the test
// runs.
void TestBatchRun::reportFaults_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("not a list") << QStringList{QStringLiteral("--report"), QStringLiteral("r.html"),
                                               QStringLiteral("--solutions"), QStringLiteral("1;3")}
                                << 2
                                << QStringLiteral("tessaline-sizer: --solutions: '1;3' is not a list of solution "
                                                  "numbers such as 1,3\nTry 'tessaline-sizer --help' for more "
                                                  "information.\n");
    // Solutions are numbered from 1, so 0 is refused as a malformed list, with the hint about
    // --help, and not as a solution that does not exist.
    QTest::newRow("solution 0") << QStringList{QStringLiteral("--report"), QStringLiteral("r.html"),
                                               QStringLiteral("--solutions"), QStringLiteral("0")}
                                << 2
                                << QStringLiteral("tessaline-sizer: --solutions: '0' is not a list of solution "
                                                  "numbers such as 1,3\nTry 'tessaline-sizer --help' for more "
                                                  "information.\n");
    // Solution 2 exists, but one wrong number rejects the whole choice and nothing is written. The
    // range in the message comes from the computed list, so this is not a fault of syntax and
    // carries no hint.
    QTest::newRow("no such solution") << QStringList{QStringLiteral("--report"), QStringLiteral("r.html"),
                                                     QStringLiteral("--solutions"), QStringLiteral("2,11")}
                                      << 2
                                      << QStringLiteral("tessaline-sizer: --solutions: there is no solution 11; the "
                                                        "solutions are 1 to 10; no report was written\n");
    QTest::newRow("no such directory") << QStringList{QStringLiteral("--report"), QStringLiteral("none/r.html")} << 2
                                       << QStringLiteral("tessaline-sizer: --report: the directory %1/none does not "
                                                         "exist\nTry 'tessaline-sizer --help' for more information.\n");
}

void TestBatchRun::reportFaults()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const SizerRun run = Sizer(QStringList{QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check")}
                               + arguments);
    QCOMPARE(run.exitCode, exitCode);
    // QString::arg prints a warning when the text has no place marker, so it is applied only to
    // the row that has one.
    QCOMPARE(run.err, err.contains(QLatin1String("%1")) ? err.arg(m_home->WorkDir()) : err);
    QVERIFY(!QFile::exists(m_home->WorkDir() + QStringLiteral("/r.html")));
}

// The file error reads as the message box shows it: two lines, not an escaped line break.
void TestBatchRun::reportThatCannotBeWrittenEndsWithCodeFour()
{
    const QString report = m_home->WorkDir() + QStringLiteral("/site.html");
    // A directory under the report's own name makes opening it for writing fail. Its parent
    // exists, so the earlier check of the --report path passes and the fault is a file error with
    // code 4, not a command line error with code 2.
    QVERIFY(QDir().mkdir(report));
    const SizerRun run = Sizer({QStringLiteral("--answers"), ShippedExample(), QStringLiteral("--no-check"),
                                QStringLiteral("--report"), report});
    QCOMPARE(run.exitCode, 4);
    // The solutions are printed even though the report fails, so the computed result is not lost
    // with it.
    QCOMPARE(run.out, ShippedExampleLines);
    QCOMPARE(run.err,
             QStringLiteral("tessaline-sizer: A file error occurred with \"%1\":\nIs a directory (error 21).\n").arg(report));
}

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header; without it the class would lack its meta-object code and the program would not
// link.
SIZER_TEST_CLASS(TestBatchRun)
#include "TestBatchRun.moc"
