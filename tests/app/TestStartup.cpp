#include "EndedProcess.h"
#include "ScriptedMessageBoxes.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "session/AppShell.h"
#include "postoffice/CPostOfficeTotals.h"
#include "session/CSizerApp.h"
#include "platform/HelpService.h"
#include "settings/CVendorInfo.h"
#include "sizing/CSizingInputs.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportGlobals.h"
#include "session/Session.h"
#include "settings/SettingsGlobals.h"
#include "sizing/SizingGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString MissingFilesMessage = QStringLiteral(
    "The program is unable to locate the necessary files to run the program \t\t\tPlease reinstall the program");

class RecordingShell : public AppShell {
public:
    void SetDialogColours() override { calls << QStringLiteral("colours"); }
    void RunWizard() override { calls << QStringLiteral("wizard"); }
    int CurrentPageIndex() const override { return pageIndex; }

    QStringList calls;
    int pageIndex = -1;
};

class RecordingHelp : public HelpService {
public:
    void ShowContents() override { calls << QStringLiteral("contents"); }
    void ShowTopic(quint32 context, quint32 command) override
    {
        calls << QStringLiteral("topic %1 %2").arg(context, 0, 16).arg(command);
    }
    QStringList calls;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// The session's vendor record and the configurator address hold the build's defaults.
void VerifyDefaultVendorRecord()
{
    QVERIFY(g_pVendorInfo);
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Orvane"));
    QCOMPARE(g_pVendorInfo->m_strVendorEMail, QStringLiteral("sales@orvane.example"));
    QCOMPARE(g_pVendorInfo->m_strVendorTelephone, QStringLiteral("1-800-555-0199"));
    QCOMPARE(g_pVendorInfo->m_strVendorURL, QStringLiteral("www.orvane.example"));
    QCOMPARE(g_pVendorInfo->m_strVendorFax, QStringLiteral("1-800-555-0199"));
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://configurator.orvane.example/cgi-bin/configure?"));
}

}

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstRunSeedsTheProfile();
    void laterRunWritesNothing();
    void emptyVendorNameReseedsEverything();
    void configuratorUrlIsReadOnEveryCall();
    void missingDataFileEndsBeforeAnyWindow_data();
    void missingDataFileEndsBeforeAnyWindow();
    void missingDataFileEndsTheRealProgram();
    void scanFeedsTheSessionRecords();
    void unreadablePerformanceDataStillRunsTheWizard();
    void shutdownRemovesTheWorkspace();
    void helpFollowsTheCurrentPage_data();
    void helpFollowsTheCurrentPage();
    void helpWithoutPageOpensContentsFirst();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    RecordingShell m_shell;
    RecordingHelp m_help;
};

void TestStartup::init()
{
    m_home = std::make_unique<TestHome>();
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    m_shell = RecordingShell();
    m_help = RecordingHelp();
    theApp.SetShell(&m_shell);
    SetHelpService(&m_help);
}

void TestStartup::cleanup()
{
    VERIFY_MESSAGE_BOXES(*m_boxes);
    SetHelpService(nullptr);
    theApp.SetShell(nullptr);
    ResetSession();
    m_boxes.reset();
    m_home.reset();
}

void TestStartup::firstRunSeedsTheProfile()
{
    m_home->CopyShippedData();
    QVERIFY(!theApp.InitInstance());

    const QByteArray profile = ReadAll(m_home->ProfilePath());
    const QByteArray expectedVendor = "[Vendor]\n"
                                      "Vendor Name=Orvane\n"
                                      "Vendor eMail=sales@orvane.example\n"
                                      "Vendor Telephone Nummber=1-800-555-0199\n"
                                      "Vendor URL=www.orvane.example\n"
                                      "Vendor Fax Number=1-800-555-0199\n";
    QVERIFY2(profile.contains(expectedVendor), profile.constData());
    QVERIFY2(profile.contains("[Configurator]\nConfigurator URL=http://configurator.orvane.example/cgi-bin/configure?\n"),
             profile.constData());

    VerifyDefaultVendorRecord();
}

void TestStartup::laterRunWritesNothing()
{
    m_home->CopyShippedData();
    // Every seeded key is there (empty values included), so nothing is filled in.
    WriteFile(m_home->ProfilePath(), "[Vendor]\nVendor Name=Local Reseller\nVendor eMail=\nVendor Telephone Nummber=\n"
                                     "Vendor URL=\nVendor Fax Number=\n[Configurator]\nConfigurator URL=\n");
    const QByteArray before = ReadAll(m_home->ProfilePath());

    theApp.InitInstance();

    QCOMPARE(ReadAll(m_home->ProfilePath()), before);
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Local Reseller"));
    QCOMPARE(g_pVendorInfo->m_strVendorEMail, QString());
    QCOMPARE(theApp.GetConfiguratorUrl(), QString());
}

void TestStartup::emptyVendorNameReseedsEverything()
{
    m_home->CopyShippedData();
    WriteFile(m_home->ProfilePath(), "[Vendor]\nVendor Name=\nVendor eMail=old@example.org\n"
                                     "Vendor Telephone Nummber=1\nVendor URL=old.example.org\nVendor Fax Number=2\n"
                                     "[Configurator]\nConfigurator URL=http://old.example.org/?\n");
    theApp.InitInstance();

    VerifyDefaultVendorRecord();
}

void TestStartup::configuratorUrlIsReadOnEveryCall()
{
    m_home->CopyShippedData();
    theApp.InitInstance();
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://configurator.orvane.example/cgi-bin/configure?"));

    // Edited by hand while the program runs.
    QByteArray profile = ReadAll(m_home->ProfilePath());
    profile.replace("http://configurator.orvane.example/cgi-bin/configure?", "http://cfg.example.org/new?");
    WriteFile(m_home->ProfilePath(), profile);
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://cfg.example.org/new?"));
}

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
    present.removeOne(missing);
    m_home->CopyShippedData(present);
    m_boxes->Expect(MissingFilesMessage);

    QCOMPARE(ExitCodeOf([] { theApp.InitInstance(); }), 0);
    QCOMPARE(m_shell.calls, QStringList{QStringLiteral("colours")});
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(!g_pSizingInputs);
    QVERIFY(!g_pTotals);
}

void TestStartup::missingDataFileEndsTheRealProgram()
{
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("PerfData.txt")});
    QProcess program;
    program.setWorkingDirectory(m_home->WorkDir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->ConfigDir());
    env.insert(QStringLiteral("TESSALINE_SIZER_ANSWERS"), QStringLiteral("ok"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SIZER_EXECUTABLE), {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("message: ") + MissingFilesMessage + QLatin1Char('\n')), qPrintable(errors));
    QCOMPARE(errors.count(QStringLiteral("message: ")), 1);
}

void TestStartup::scanFeedsTheSessionRecords()
{
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    // The look-up ignores letter case, as on the system the files come from.
    WriteFile(m_home->WorkDir() + QStringLiteral("/perfdata.txt"), "150,A\n900,B\n600,C\n");

    QVERIFY(!theApp.InitInstance());
    QCOMPARE(m_shell.calls, (QStringList{QStringLiteral("colours"), QStringLiteral("wizard")}));
    QCOMPARE(g_nMaxServerUsers, 900);
    QVERIFY(g_pSizingInputs);
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 0);
    QCOMPARE(g_pSizingInputs->m_dTotalStorage, 0.0);
    QVERIFY(g_pTotals);
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 0);
}

void TestStartup::unreadablePerformanceDataStillRunsTheWizard()
{
    m_home->CopyShippedData({QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")});
    // Present but not a readable file (a directory of that name is unreadable even for root).
    QVERIFY(QDir().mkpath(m_home->WorkDir() + QStringLiteral("/PerfData.txt")));
    m_boxes->Expect(QStringLiteral("Unable to open data file"));

    QVERIFY(!theApp.InitInstance());
    QCOMPARE(g_nMaxServerUsers, 0);
    QCOMPARE(m_shell.calls.last(), QStringLiteral("wizard"));
}

void TestStartup::shutdownRemovesTheWorkspace()
{
    const QString workspace = m_home->TempDir() + QStringLiteral("/~cc1234.tmp");
    QVERIFY(QDir().mkpath(workspace));
    WriteFile(workspace + QStringLiteral("/report.html"), "<html>");
    WriteFile(workspace + QStringLiteral("/qv_logo.gif"), "GIF89a");
    const QString saved = m_home->WorkDir() + QStringLiteral("/saved.html");
    WriteFile(saved, "<html>");
    g_strTempDir = workspace;
    g_tempFiles = {workspace + QStringLiteral("/report.html"), workspace + QStringLiteral("/never-made.htm"),
                   workspace + QStringLiteral("/qv_logo.gif")};

    QCOMPARE(theApp.ExitInstance(), 0);
    QVERIFY(!QFileInfo::exists(workspace));
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(g_tempFiles.isEmpty());

    // A directory that cannot be removed is passed over without a word.
    QVERIFY(QDir().mkpath(workspace));
    WriteFile(workspace + QStringLiteral("/stray.txt"), "x");
    g_strTempDir = workspace;
    QCOMPARE(theApp.ExitInstance(), 0);
    QVERIFY(QFileInfo::exists(workspace + QStringLiteral("/stray.txt")));
}

void TestStartup::helpFollowsTheCurrentPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("topic");
    QTest::newRow("welcome") << 0 << "topic 20095 1";
    QTest::newRow("interview method uses the welcome topic") << 1 << "topic 20095 1";
    QTest::newRow("auto detect") << 2 << "topic 20089 1";
    QTest::newRow("offline interview") << 3 << "topic 2008a 1";
    QTest::newRow("domino install") << 4 << "topic 2008d 1";
    QTest::newRow("availability") << 5 << "topic 2008e 1";
    QTest::newRow("server preference") << 6 << "topic 2008f 1";
    QTest::newRow("disk storage") << 7 << "topic 20094 1";
    QTest::newRow("solution list") << 8 << "topic 20090 1";
}

void TestStartup::helpFollowsTheCurrentPage()
{
    QFETCH(int, page);
    QFETCH(QString, topic);
    m_shell.pageIndex = page;
    theApp.WinHelp(0x12345, 1);
    QCOMPARE(m_help.calls, QStringList{topic});
}

void TestStartup::helpWithoutPageOpensContentsFirst()
{
    m_shell.pageIndex = -1;
    theApp.WinHelp(0x20090, 1);
    QCOMPARE(m_help.calls, (QStringList{QStringLiteral("contents"), QStringLiteral("topic 20090 1")}));
}

SIZER_TEST_CLASS(TestStartup)
#include "TestStartup.moc"
