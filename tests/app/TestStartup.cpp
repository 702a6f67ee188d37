/*
 * Checks how the application starts, answers help requests and shuts down, partly in-process
 * through theApp and partly by running the built program as a child process. The in-process cases
 * prepare a home with a profile and data files, call InitInstance(), ExitInstance() or WinHelp(),
 * and then read the global session records and what the recording doubles noted. The child-process
 * cases hand an environment and arguments to QProcess and judge the exit status, exit code and
 * error output. init() builds the fixtures anew and cleanup() takes them down in a fixed order,
 * because the session records are globals that would otherwise carry over into the next case.
 */
#include "EndedProcess.h"
#include "MessageTexts.h"
#include "RecordingHelp.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxes.h"
#include "SizerProcess.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "session/AppShell.h"
#include "postoffice/CPostOfficeTotals.h"
#include "session/CSizerApp.h"
#include "settings/CVendorInfo.h"
#include "sizing/CSizingInputs.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/Session.h"
#include "settings/SettingsGlobals.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// Takes the place of the wizard's window. Calls on the shell are noted as words in the order they
// arrive, and RunSession() returns at once, so a test can compare the whole sequence without a
// dialog opening.
class RecordingShell : public AppShell {
public:
    void SetDialogColours() override { calls << QStringLiteral("colours"); }
    void RunSession() override { calls << QStringLiteral("wizard"); }
    int CurrentPageIndex() const override { return pageIndex; }

    QStringList calls;
    // -1 means that no page is current. The help tests set this field to choose which page
    // WinHelp() sees.
    int pageIndex = -1;
};

// The session's vendor record holds the build's defaults.
void VerifyDefaultVendor()
{
    // The pointer is checked before the lines below dereference it. A failing check returns from
    // this helper, not from the test that called it.
    QVERIFY(g_pVendorInfo);
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Orvane"));
    QCOMPARE(g_pVendorInfo->m_strVendorEMail, QStringLiteral("sales@orvane.example"));
    QCOMPARE(g_pVendorInfo->m_strVendorTelephone, QStringLiteral("1-800-555-0199"));
    QCOMPARE(g_pVendorInfo->m_strVendorURL, QStringLiteral("www.orvane.example"));
    QCOMPARE(g_pVendorInfo->m_strVendorFax, QStringLiteral("1-800-555-0199"));
}

// The vendor record and the configurator address hold the build's defaults.
void VerifyDefaultVendorRecord()
{
    VerifyDefaultVendor();
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://configurator.orvane.example/cgi-bin/configure?"));
}

}

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// supplies the rows for the slot of the same name, and init() and cleanup() run around every row,
// so rows do not share a profile.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstRunSeedsTheProfile();
    void laterRunWritesNothing();
    void emptyVendorNameReseedsTheVendorRecord();
    void configuratorAddressSetBeforeTheFirstRunIsKept();
    void configuratorUrlIsReadOnEveryCall();
    void missingDataFileEndsBeforeAnyWindow_data();
    void missingDataFileEndsBeforeAnyWindow();
    void missingDataFileEndsTheRealProgram();
    void aSavedReportsFolderStartsTheRealProgram();
    void wizardRefusesUnknownArguments_data();
    void wizardRefusesUnknownArguments();
    void startWithoutADisplayEndsWithItsReason_data();
    void startWithoutADisplayEndsWithItsReason();
    void startLoadsNoLibraryTheFirstWindowLeavesUnused_data();
    void startLoadsNoLibraryTheFirstWindowLeavesUnused();
    void scanFeedsTheSessionRecords();
    void unreadablePerformanceDataStillRunsTheWizard();
    void shutdownRemovesTheWorkspace();
    void helpFollowsTheCurrentPage_data();
    void helpFollowsTheCurrentPage();
    void helpWithoutPageOpensContentsFirst();

private:
    // The real program's environment: offscreen, with this case's profile.
    QProcessEnvironment ProgramEnvironment() const
    {
        // The child inherits the tester's environment, and the two inserts below replace values
        // that it may already hold.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->ConfigDir());
        return env;
    }
    // What the started program writes until its first paint, its end, or a minute.
    static QByteArray OutputUntilFirstPaint(QProcess& program)
    {
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        // The search covers everything read so far, so a marker that arrives split, as "first-"
        // and then "paint", is still found. A program that has already ended on entry gives an
        // empty result.
        while (program.state() != QProcess::NotRunning && !out.contains("first-paint") && !deadline.hasExpired()) {
            // Waiting runs the event loop, through which QProcess takes in output and notices the
            // program's end. Plain sleeping would leave state() unchanged.
            QTest::qWait(5);
            out += program.readAllStandardOutput();
        }
        return out;
    }

    // Held by pointer so that init() can make a fresh object for each case and cleanup() can
    // choose the moment at which it goes.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    // Declared before m_installedShell, which is given its address. Members are destroyed in
    // reverse order, so the shell outlives its installation.
    RecordingShell m_shell;
    std::unique_ptr<ScopedShell> m_installedShell;
    std::unique_ptr<RecordingHelp> m_help;
};

void TestStartup::init()
{
    m_home = std::make_unique<TestHome>();
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    // Assigning a new shell empties the call list and puts the page index back to -1, while the
    // object keeps its address.
    m_shell = RecordingShell();
    m_installedShell = std::make_unique<ScopedShell>(&m_shell);
    m_help = std::make_unique<RecordingHelp>();
}

void TestStartup::cleanup()
{
    // The recorder and the shell are taken out in the reverse of the order in which init() put
    // them in. The session is then reset while its home still exists, and the message boxes end
    // last, so they stay in place throughout the teardown.
    m_help.reset();
    m_installedShell.reset();
    ResetSession();
    m_home.reset();
    END_MESSAGE_BOXES(m_boxes);
}

// Starts with the data files but without writing a profile, so whatever the profile holds
// afterwards was written by the start itself.
void TestStartup::firstRunSeedsTheProfile()
{
    m_home->CopyShippedData();
    // False is the normal result, not a failure: scanFeedsTheSessionRecords() gets it as well
    // after the wizard has run.
    QVERIFY(!theApp.InitInstance());

    const QByteArray profile = TestHome::ReadFile(m_home->ProfilePath());
    // The section is compared as one run of bytes, so the order of the keys counts and so does the
    // spelling of each, "Nummber" included. The other profiles in these tests use the same
    // spelling.
    const QByteArray expectedVendor = "[Vendor]\n"
                                      "Vendor Name=Orvane\n"
                                      "Vendor eMail=sales@orvane.example\n"
                                      "Vendor Telephone Nummber=1-800-555-0199\n"
                                      "Vendor URL=www.orvane.example\n"
                                      "Vendor Fax Number=1-800-555-0199\n";
    QVERIFY2(profile.contains(expectedVendor), profile.constData());
    QVERIFY2(profile.contains("[Configurator]\nConfigurator URL=http://configurator.orvane.example/cgi-bin/configure?\n"),
             profile.constData());

    // The file has been checked; this checks that the same values also reached the record in
    // memory and the address getter.
    VerifyDefaultVendorRecord();
}

void TestStartup::laterRunWritesNothing()
{
    m_home->CopyShippedData();
    // Every seeded key is there (empty values included), so nothing is filled in.
    TestHome::WriteFile(m_home->ProfilePath(), "[Vendor]\nVendor Name=Local Reseller\nVendor eMail=\nVendor Telephone Nummber=\n"
                                               "Vendor URL=\nVendor Fax Number=\n[Configurator]\nConfigurator URL=\n");
    // The snapshot is taken from the disk, so file is compared with file, byte for byte.
    const QByteArray before = TestHome::ReadFile(m_home->ProfilePath());

    theApp.InitInstance();

    QCOMPARE(TestHome::ReadFile(m_home->ProfilePath()), before);
    // A vendor name that is not empty marks the vendor record as present. The empty e-mail and the
    // empty configurator address below therefore stay empty and do not fall back to the defaults.
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Local Reseller"));
    QCOMPARE(g_pVendorInfo->m_strVendorEMail, QString());
    QCOMPARE(theApp.GetConfiguratorUrl(), QString());
}

// The empty name alone sets off the reseeding. The other four vendor keys hold values here and are
// replaced all the same, while in laterRunWritesNothing() the name is filled, the other four are
// empty, and nothing is written.
void TestStartup::emptyVendorNameReseedsTheVendorRecord()
{
    m_home->CopyShippedData();
    TestHome::WriteFile(m_home->ProfilePath(), "[Vendor]\nVendor Name=\nVendor eMail=old@example.org\n"
                                     "Vendor Telephone Nummber=1\nVendor URL=old.example.org\nVendor Fax Number=2\n"
                                     "[Configurator]\nConfigurator URL=http://old.example.org/?\n");
    theApp.InitInstance();

    VerifyDefaultVendor();
    // The configurator address is the user's, not part of the vendor record.
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://old.example.org/?"));
}

// The vendor record and the configurator address are seeded independently: this profile has the
// address but no vendor section, so just the vendor section has to be filled in.
void TestStartup::configuratorAddressSetBeforeTheFirstRunIsKept()
{
    m_home->CopyShippedData();
    TestHome::WriteFile(m_home->ProfilePath(), "[Configurator]\nConfigurator URL=http://127.0.0.1:8080/cgi-bin/configure?\n");
    theApp.InitInstance();

    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://127.0.0.1:8080/cgi-bin/configure?"));
    VerifyDefaultVendor();
    const QByteArray profile = TestHome::ReadFile(m_home->ProfilePath());
    // Seeding must not add a second address beside the one already there.
    QCOMPARE(profile.count("Configurator URL="), 1);
    // Fax is the last of the five vendor keys, so finding it on the disk shows that the seeding
    // also reached the file.
    QVERIFY2(profile.contains("Vendor Fax Number=1-800-555-0199\n"), profile.constData());
}

void TestStartup::configuratorUrlIsReadOnEveryCall()
{
    m_home->CopyShippedData();
    theApp.InitInstance();
    // This first call matters for the check at the end: a getter that kept its first answer would
    // return this address again after the edit.
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://configurator.orvane.example/cgi-bin/configure?"));

    // Edited by hand while the program runs.
    QByteArray profile = TestHome::ReadFile(m_home->ProfilePath());
    // The rest of the seeded profile stays as it is, so the address is the one thing that differs
    // between the two calls.
    profile.replace("http://configurator.orvane.example/cgi-bin/configure?", "http://cfg.example.org/new?");
    TestHome::WriteFile(m_home->ProfilePath(), profile);
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://cfg.example.org/new?"));
}

// Each row names the one data file that is left out while the other two are in place.
void TestStartup::missingDataFileEndsBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("logo") << "qv_logo.gif";
    QTest::newRow("performance data") << "PerfData.txt";
    QTest::newRow("report template") << "ReportTemp.htm";
}

void TestStartup::missingDataFileEndsBeforeAnyWindow()
{
    QFETCH(QString, missing);
    QStringList present{QStringLiteral("qv_logo.gif"), QStringLiteral("PerfData.txt"), QStringLiteral("ReportTemp.htm")};
    // For the row "logo" this leaves PerfData.txt and ReportTemp.htm to be copied.
    present.removeOne(missing);
    m_home->CopyShippedData(present);
    m_boxes->Expect(MessageTexts::MissingFiles);

    // The start ends the program here instead of returning, so the call is wrapped to catch the
    // exit code. A missing data file is reported to the user in a message box, and the code is
    // still 0.
    QCOMPARE(ExitCodeOf([] { theApp.InitInstance(); }), 0);
    // The colours are set before the data files are looked for, and the missing word "wizard"
    // shows that RunSession() was not reached.
    QCOMPARE(m_shell.calls, QStringList{QStringLiteral("colours")});
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // Both records are still null, so the program ended before it made them.
    QVERIFY(!g_pSizingInputs);
    QVERIFY(!g_pTotals);
}

void TestStartup::missingDataFileEndsTheRealProgram()
{
    // A copy away from the build tree is an installation without its data.
    const QString copy = CopyProgramsTo(m_home->Path());
    // ReportTemp.htm is the file left out.
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("PerfData.txt")});
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = ProgramEnvironment();
    // Nobody can click a message box offscreen, so its answer is given in advance. The text of the
    // box is looked for on standard error below.
    env.insert(QStringLiteral("TESSALINE_SIZER_ANSWERS"), QStringLiteral("ok"));
    program.setProcessEnvironment(env);
    program.start(copy, {});
    QVERIFY(program.waitForFinished(60000));
    // The status comes first because an exit code means nothing for a process that crashed.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("message: ") + MessageTexts::MissingFiles + QLatin1Char('\n')), qPrintable(errors));
    // One box and no more: the program must not go on to a second complaint after the first.
    QCOMPARE(errors.count(QStringLiteral("message: ")), 1);
}

// Saving a report leaves its logo in the chosen folder, often the home folder
// the desktop starts the program in; the next start there still finds its data.
void TestStartup::aSavedReportsFolderStartsTheRealProgram()
{
    // These two files are what a saved report leaves behind. The other data files are not in this
    // folder, so the logo must not make the program take it for its data directory.
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/report.html"), "<html></html>");
    QVERIFY(QFile::copy(TestHome::ShippedDataDir() + QStringLiteral("/qv_logo.gif"),
                        m_home->WorkDir() + QStringLiteral("/qv_logo.gif")));
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = ProgramEnvironment();
    env.insert(QStringLiteral("TESSALINE_SIZER_ANSWERS"), QString());
    program.setProcessEnvironment(env);
    // The option makes the program write the marker "first-paint", for which
    // OutputUntilFirstPaint() waits.
    program.start(QStringLiteral(SIZER_EXECUTABLE), {QStringLiteral("--benchmark-first-paint")});
    QVERIFY(program.waitForStarted(10000));
    const QByteArray out = OutputUntilFirstPaint(program);
    QVERIFY2(out.contains("first-paint"), program.readAllStandardError().constData());
    // The wizard would stay open until somebody closed it, so it is told to end. How it ends is
    // not checked, since being stopped by a signal is expected here.
    program.terminate();
    QVERIFY(program.waitForFinished(60000));
    QVERIFY(!program.readAllStandardError().contains("message: "));
}

// The wizard refuses what it does not take as the command line does: an
// unknown long option goes to the command line, a stray argument to the wizard.
void TestStartup::wizardRefusesUnknownArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The message names the option without its dashes: "--bogus" is reported as 'bogus', and "-x"
    // below as 'x'.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("Unknown option 'bogus'.");
    QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << QStringLiteral("Unknown option 'x'.");
    // Qt takes "-platform offscreen" for itself, which leaves "extra" as the one argument to be
    // refused.
    QTest::newRow("stray argument") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                   QStringLiteral("extra")}
                                    << QStringLiteral("unexpected argument 'extra'");
}

void TestStartup::wizardRefusesUnknownArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    m_home->CopyShippedData();
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = ProgramEnvironment();
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SIZER_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Code 2 sets a wrong command line apart from a start that fails for want of a display, which
    // ends with 1.
    QCOMPARE(program.exitCode(), 2);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // With the argument "-x" the expected text is "tessaline-sizer: Unknown option 'x'." followed
    // by the line that points to --help.
    QVERIFY2(errors.contains(QStringLiteral("tessaline-sizer: %1\nTry 'tessaline-sizer --help' for more information.\n")
                                 .arg(message)),
             qPrintable(errors));
}

void TestStartup::startWithoutADisplayEndsWithItsReason_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("arguments");
    // An empty display means that the DISPLAY variable is left out altogether, not that it is set
    // to nothing.
    QTest::newRow("no display at all") << QString() << QStringList();
    QTest::newRow("a display that nothing serves") << QStringLiteral(":9753") << QStringList();
    // The platform named on the command line cannot be loaded, so the start has to fail with the
    // same reason as it does without a display.
    QTest::newRow("a platform that does not exist")
        << QString() << QStringList{QStringLiteral("-platform"), QStringLiteral("bogus")};
}

// Not a crash: no abort and core dump, and no advice to reinstall.
void TestStartup::startWithoutADisplayEndsWithItsReason()
{
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    m_home->CopyShippedData();
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = ProgramEnvironment();
    // ProgramEnvironment() asks for the offscreen platform, which needs no display, and the
    // tester's own desktop may supply the other two display variables. With any of them left in
    // place the program could start after all.
    for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("TESSALINE_SIZER_ANSWERS")})
        env.remove(name);
    // Put back after the removal above, so the value comes from the row and not from the tester's
    // desktop.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SIZER_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // Qt aborts the process when it finds no usable platform plugin, which would show here as a
    // crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains(QStringLiteral("tessaline-sizer: the wizard needs a desktop session (X11 or Wayland), "
                                            "and none could be opened\n")),
             qPrintable(errors));
    // Qt's own message for a platform plugin that fails to load advises reinstalling the
    // application. Its absence shows that the program reported the problem before Qt did.
    QVERIFY2(!errors.contains(QStringLiteral("Reinstalling")), qPrintable(errors));
}

// The network side, the desktop's GIO, the crypto library and the image plugins other than PNG
// are loaded when first used, never by a start; the loader's trace names
// every library a process opens.
void TestStartup::startLoadsNoLibraryTheFirstWindowLeavesUnused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // This row opens the wizard and has to be stopped from outside, while the row below works from
    // an answers file and can end by itself.
    QTest::newRow("wizard") << QStringList{QStringLiteral("--benchmark-first-paint")};
    QTest::newRow("answers file without checks")
        << QStringList{QStringLiteral("--answers"), TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini"),
                       QStringLiteral("--no-check")};
}

void TestStartup::startLoadsNoLibraryTheFirstWindowLeavesUnused()
{
    QFETCH(QStringList, arguments);
    m_home->CopyShippedData();
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = ProgramEnvironment();
    // The dynamic loader then writes a line to standard error for each library file it handles,
    // including plugins opened later at run time.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SIZER_EXECUTABLE), arguments);
    QVERIFY(program.waitForStarted(10000));
    // The wizard runs until it is told to end; once it has painted, the start is over.
    const QByteArray out = OutputUntilFirstPaint(program);
    // Either outcome will do: the program ended by itself, or it painted its first window. A
    // program that is still running without having painted after a minute fails here.
    QVERIFY(program.state() == QProcess::NotRunning || out.contains("first-paint"));
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        QVERIFY(program.waitForFinished(60000));
    }
    const QString trace = QString::fromLocal8Bit(program.readAllStandardError());
    // Without this check an empty trace would pass the loop below, which looks just for names that
    // are absent.
    QVERIFY2(trace.contains(QStringLiteral("libQt6Core")), "the loader's trace is missing");
    // The names are matched as parts of the trace, so version suffixes do not matter, and
    // "imageformats/" covers the whole directory of image plugins.
    for (const QString& unused : {QStringLiteral("libQt6Network"), QStringLiteral("libgio-2.0"), QStringLiteral("libcrypto"), QStringLiteral("libcurl"),
                                  QStringLiteral("libtessaline-sizer-network"), QStringLiteral("imageformats/")})
        QVERIFY2(!trace.contains(unused), qPrintable(unused));
}

void TestStartup::scanFeedsTheSessionRecords()
{
    // The shipped performance data is left out so that the short file written below is the one
    // that is found.
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    // The look-up ignores letter case, as on the system the files come from.
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/perfdata.txt"), "150,A\n900,B\n600,C\n");

    QVERIFY(!theApp.InitInstance());
    QCOMPARE(m_shell.calls, (QStringList{QStringLiteral("colours"), QStringLiteral("wizard")}));
    // The largest user count of the three lines is kept. It stands in the middle, so taking the
    // first or the last line would give 150 or 600 instead.
    QCOMPARE(g_nMaxServerUsers, 900);
    QVERIFY(g_pSizingInputs);
    // The start makes the records but fills in no answers, so the counts and the storage begin at
    // zero.
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 0);
    QCOMPARE(g_pSizingInputs->m_dTotalStorage, 0.0);
    QVERIFY(g_pTotals);
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 0);
}

// Unlike a missing file, a file that is there but cannot be read does not end the program: the
// message is shown and the wizard still runs.
void TestStartup::unreadablePerformanceDataStillRunsTheWizard()
{
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    // Present but not a readable file (a directory of that name is unreadable even for root).
    QVERIFY(QDir().mkpath(m_home->WorkDir() + QStringLiteral("/PerfData.txt")));
    m_boxes->Expect(MessageTexts::UnableToOpenDataFile);

    QVERIFY(!theApp.InitInstance());
    // Nothing was read, so the largest user count is 0 and does not keep a value from another
    // case.
    QCOMPARE(g_nMaxServerUsers, 0);
    QCOMPARE(m_shell.calls.last(), QStringLiteral("wizard"));
}

// Shutdown deletes the files listed in g_tempFiles and then the workspace directory, and leaves
// alone what is not on the list.
void TestStartup::shutdownRemovesTheWorkspace()
{
    QString workspace = ReportWorkspace::CreateDirectory();
    QVERIFY(workspace.startsWith(m_home->TempDir() + QLatin1Char('/')));
    TestHome::WriteFile(workspace + QStringLiteral("/report.html"), "<html>");
    TestHome::WriteFile(workspace + QStringLiteral("/qv_logo.gif"), "GIF89a");
    // This file lies outside the workspace and is not listed, like a report that the user has
    // saved.
    const QString saved = m_home->WorkDir() + QStringLiteral("/saved.html");
    TestHome::WriteFile(saved, "<html>");
    // The second path was never created. A listed file that does not exist must not keep the
    // others, or the directory, from being removed.
    g_tempFiles = {workspace + QStringLiteral("/report.html"), workspace + QStringLiteral("/never-made.htm"),
                   workspace + QStringLiteral("/qv_logo.gif")};

    QCOMPARE(theApp.ExitInstance(), 0);
    QVERIFY(!QFileInfo::exists(workspace));
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(g_tempFiles.isEmpty());

    // A directory that cannot be removed is passed over without a word.
    workspace = ReportWorkspace::CreateDirectory();
    // The first shutdown emptied the list and this file is not added to it, so the directory still
    // has something in it and stays. The result is 0 even then.
    TestHome::WriteFile(workspace + QStringLiteral("/stray.txt"), "x");
    QCOMPARE(theApp.ExitInstance(), 0);
    QVERIFY(QFileInfo::exists(workspace + QStringLiteral("/stray.txt")));
}

void TestStartup::helpFollowsTheCurrentPage_data()
{
    using namespace WizardPage;
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("topic");
    // The recorded text is the topic number in hexadecimal without its prefix, followed by the
    // command: WinHelp(0x20090, 1) would be noted as "topic 20090 1".
    QTest::newRow("welcome") << int(Welcome) << "topic 20095 1";
    QTest::newRow("interview method uses the welcome topic") << int(Method) << "topic 20095 1";
    QTest::newRow("auto detect") << int(AutoDetect) << "topic 20089 1";
    QTest::newRow("offline interview") << int(Offline) << "topic 2008a 1";
    QTest::newRow("domino install") << int(Domino) << "topic 2008d 1";
    QTest::newRow("availability") << int(Availability) << "topic 2008e 1";
    QTest::newRow("server preference") << int(ServerPreference) << "topic 2008f 1";
    QTest::newRow("disk storage") << int(DiskStorage) << "topic 20094 1";
    QTest::newRow("solution list") << int(SolutionList) << "topic 20090 1";
}

void TestStartup::helpFollowsTheCurrentPage()
{
    QFETCH(int, page);
    QFETCH(QString, topic);
    m_shell.pageIndex = page;
    // The number passed in matches no row, so a correct topic can have come from the current page
    // alone.
    theApp.WinHelp(0x12345, 1);
    QCOMPARE(m_help->calls, QStringList{topic});
}

// With no current page the number passed in is used as it stands, and the contents are opened
// before it.
void TestStartup::helpWithoutPageOpensContentsFirst()
{
    m_shell.pageIndex = -1;
    theApp.WinHelp(0x20090, 1);
    QCOMPARE(m_help->calls, (QStringList{QStringLiteral("contents"), QStringLiteral("topic 20090 1")}));
}

// The class carries Q_OBJECT in a source file, so its moc output is included below, after the
// class definition that it needs.
SIZER_TEST_CLASS(TestStartup)
#include "TestStartup.moc"
