/*
 * Follows the report's temporary directory from its creation to its removal. The first tests call
 * ReportWorkspace directly and look at names, permissions, copies and the globals it fills; the
 * later ones run the wizard in this process, and finally the real program, and check that nothing
 * is left on any of the tested ways out. Before each test init() makes a new home and resets the
 * session. Afterwards cleanup() removes the workspace first, while the globals still say where it
 * is, then resets the session and drops the home.
 */
#include "EndedProcess.h"
#include "LoopbackHttpServer.h"
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "WizardFixture.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/CSizerApp.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

// Returns the permission bits together with setuid, setgid and sticky, without the file type:
// 040700 becomes 0700. A failed stat gives -1, which equals no mode.
int ModeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A directory that does not exist gives an empty list too, so an empty result does not prove that
// the directory is there.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    // Saves the value without changing it; the test sets the variable itself.
    explicit SavedVariable(const char* name)
        : m_name(name),
          m_set(qEnvironmentVariableIsSet(name)),
          m_value(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        // Tells a variable that was unset from one that was set but empty, which the saved value
        // alone cannot do.
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

}

class TestReportWorkspace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void preparedWorkspaceHoldsTheCopies();
    void tempRoot_data();
    void tempRoot();
    void twoWorkspacesInTheSameSecondDiffer();
    void removalTakesOnlyItsOwnFiles();
    void missingLogoIsAFileErrorAndNothingIsCopiedBeyond();
    void wizardRunLeavesNothingBehind();
    void cancelOnTheConnectionWarningLeavesNothingBehind();
    void terminationSignalLeavesNothingBehind_data();
    void terminationSignalLeavesNothingBehind();

private:
    // Held by pointer so that each test can have a new home, made in init() and released in
    // cleanup().
    std::unique_ptr<TestHome> m_home;
};

void TestReportWorkspace::init()
{
    m_home = std::make_unique<TestHome>();
    ResetSession();
}

void TestReportWorkspace::cleanup()
{
    // Qt Test calls this after a failed check as well, so a test that stops halfway does not leave
    // its workspace behind.
    ReportWorkspace::Remove();
    ResetSession();
    m_home.reset();
}

void TestReportWorkspace::preparedWorkspaceHoldsTheCopies()
{
    m_home->CopyShippedData();
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');
    // Prepare returns an error or nothing, so the negation stands for success.
    QVERIFY(!ReportWorkspace::Prepare(dataDir));

    const QString dir = g_strTempDir;
    QVERIFY2(QRegularExpression(QStringLiteral("^~cc\\d{1,5}\\.tmp$")).match(QDir(dir).dirName()).hasMatch(),
             qPrintable(dir));
    QCOMPARE(QFileInfo(dir).absolutePath(), m_home->TempDir());
    // Owner only: other users must not read the report or put files beside it.
    QCOMPARE(ModeOf(dir), 0700);
    QCOMPARE(g_strDataDir, dataDir);
    // The report is listed although it does not exist yet, so that removal covers it once it has
    // been generated. The logo comes first, and the mail test relies on that position.
    QCOMPARE(g_tempFiles,
             (QStringList {dir + QStringLiteral("/qv_logo.gif"), dir + QStringLiteral("/report.html"),
                           dir + QStringLiteral("/ReportTemp.htm")}));
    QCOMPARE(Entries(dir), (QStringList {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")}));
    for (const QString& name : {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")}) {
        QFile original(dataDir + name);
        QFile copy(dir + QLatin1Char('/') + name);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }
    QCOMPARE(ReportWorkspace::ReportPath(), dir + QStringLiteral("/report.html"));
    QCOMPARE(ReportWorkspace::TemplatePath(), dir + QStringLiteral("/ReportTemp.htm"));
}

void TestReportWorkspace::tempRoot_data()
{
    QTest::addColumn<QByteArray>("temp");
    QTest::addColumn<QByteArray>("tmpdir");
    QTest::addColumn<QString>("root");

    QTest::newRow("TEMP first") << QByteArray("/srv/temp") << QByteArray("/srv/tmpdir") << "/srv/temp";
    // The slash at the end is dropped, so that names can be joined to the root with one slash.
    QTest::newRow("TMPDIR without TEMP") << QByteArray() << QByteArray("/srv/tmpdir/") << "/srv/tmpdir";
    QTest::newRow("/tmp without either") << QByteArray() << QByteArray() << "/tmp";
}

void TestReportWorkspace::tempRoot()
{
    QFETCH(QByteArray, temp);
    QFETCH(QByteArray, tmpdir);
    QFETCH(QString, root);
    const SavedVariable savedTmpdir("TMPDIR");
    for (const auto& [name, value] : {std::pair {"TEMP", temp}, std::pair {"TMPDIR", tmpdir}}) {
        // An empty value in the table stands for an unset variable.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QCOMPARE(ReportWorkspace::TempRoot(), root);
}

void TestReportWorkspace::twoWorkspacesInTheSameSecondDiffer()
{
    // Both seed the generator with the same second: the second takes the next free name.
    const QString first = ReportWorkspace::CreateDirectory();
    const QString second = ReportWorkspace::CreateDirectory();
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(ModeOf(first), 0700);
    QCOMPARE(ModeOf(second), 0700);
    // The global follows the latest directory, so cleanup() knows about the second one only.
    QCOMPARE(g_strTempDir, second);
    // The first directory has to be removed by hand for that reason.
    QDir().rmdir(first);
}

void TestReportWorkspace::removalTakesOnlyItsOwnFiles()
{
    m_home->CopyShippedData();
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');

    // Another session of the same second, with its report generated.
    QVERIFY(!ReportWorkspace::Prepare(dataDir));
    // Kept here because the reset below makes the session forget this directory without deleting
    // it from disk.
    const QString other = g_strTempDir;
    QFile otherReport(other + QStringLiteral("/report.html"));
    QVERIFY(otherReport.open(QIODevice::WriteOnly));
    otherReport.close();
    ResetSession();

    QVERIFY(!ReportWorkspace::Prepare(dataDir));
    const QString own = g_strTempDir;
    // Without this the test would prove nothing, as both sessions would share one directory.
    QVERIFY(own != other);
    ReportWorkspace::Remove();

    QVERIFY(!QFileInfo::exists(own));
    // The other session's three files are all still there, though they have the same names as the
    // ones just removed.
    QCOMPARE(
        Entries(other),
        (QStringList {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif"), QStringLiteral("report.html")}));
    QVERIFY(g_tempFiles.isEmpty());
    QVERIFY(g_strTempDir.isEmpty());
    QDir(other).removeRecursively();
}

void TestReportWorkspace::missingLogoIsAFileErrorAndNothingIsCopiedBeyond()
{
    m_home->CopyShippedData({QStringLiteral("ReportTemp.htm"), QStringLiteral("PerfData.txt")});
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');
    const std::optional<FileError> error = ReportWorkspace::Prepare(dataDir);
    QVERIFY(error);
    // The error names the source file, not the copy that was to be made.
    QCOMPARE(error->m_strPath, dataDir + QStringLiteral("qv_logo.gif"));
    QCOMPARE(error->m_nOsError, ENOENT);
    // The logo and the report are listed before the copying fails; the template does not get that
    // far.
    QCOMPARE(g_tempFiles.size(), 2);
    // The template exists in the data directory but is not copied, because preparation ends at the
    // first failure.
    QVERIFY(Entries(g_strTempDir).isEmpty());
}

void TestReportWorkspace::wizardRunLeavesNothingBehind()
{
    ScriptedMessageBoxes boxes;
    // Declared outside the block, since the path is needed after the wizard and its session are
    // gone.
    QString dir;
    {
        WizardFixture wizard;
        wizard.Start();
        dir = g_strTempDir;
        QVERIFY(dir.startsWith(wizard.Home().TempDir() + QLatin1Char('/')));
        QCOMPARE(Entries(dir).size(), 2);
    }
    QVERIFY(!QFileInfo::exists(dir));
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestReportWorkspace::cancelOnTheConnectionWarningLeavesNothingBehind()
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer failure;
    // The server answers, but with an error status, which the wizard must treat like a missing
    // connection.
    failure.status = 503;
    server.SetAnswer(failure);
    ScriptedMessageBoxes boxes;
    WizardFixture wizard;
    wizard.Start();
    theApp.WriteProfileString(QStringLiteral("Configurator"), QStringLiteral("Configurator URL"),
                              server.BaseUrl() + QStringLiteral("/configure?"));
    const QString temp = wizard.Home().TempDir();
    // The one entry is the workspace, which shows that there is something to clean up when the
    // program ends.
    QCOMPARE(Entries(temp).size(), 1);

    wizard.OfflineToDomino(1, 100, 500);
    // Walks forward to the page whose Next makes the connection check; the warning is queued only
    // then.
    while (wizard.Current() < 7)
        QVERIFY(wizard.Next());
    boxes.Expect(QStringLiteral("Orvane Configurator may not work because internet connection is not available.\n "
                                "Click OK to continue the program.The solution list may contain invalid "
                                "configurations. \n Click Cancel to exit the program"),
                 MessageResult::Cancel, MessageButtons::OkCancel);
    // Cancel ends the program inside OnNext, so the call is wrapped to catch the exit code, and 0
    // is expected.
    QCOMPARE(ExitCodeOf([&] { wizard.Wizard()->OnNext(); }), 0);
    QVERIFY2(Entries(temp).isEmpty(), qPrintable(Entries(temp).join(QLatin1Char(' '))));
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestReportWorkspace::terminationSignalLeavesNothingBehind_data()
{
    QTest::addColumn<int>("signal");
    // Cast because the column is declared as int, and Qt Test checks the type of the data.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestReportWorkspace::terminationSignalLeavesNothingBehind()
{
    QFETCH(int, signal);
    m_home->CopyShippedData();
    // The real program runs in a process of its own, because the signal would otherwise end the
    // test runner.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Sends the workspace into the test's own directory, where it can be watched and where
    // leftovers can be seen.
    env.insert(QStringLiteral("TEMP"), m_home->TempDir());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->ConfigDir());
    program.setProcessEnvironment(env);
    // The program finds the copied data files in its working directory.
    program.setWorkingDirectory(m_home->WorkDir());
    program.start(QStringLiteral(SIZER_EXECUTABLE), {});
    // A started process may not have a workspace yet, and a signal at that point would test
    // nothing. The wait below checks for exactly one entry before it calls first(), which must not
    // be used on an empty list.
    QVERIFY(program.waitForStarted());

    // The wizard is up once its workspace holds the two copies.
    QTRY_VERIFY_WITH_TIMEOUT(
        Entries(m_home->TempDir()).size() == 1
            && Entries(m_home->TempDir() + QLatin1Char('/') + Entries(m_home->TempDir()).first()).size() == 2,
        20000);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    // Qt reports a process ended by a signal as a crash. The program must therefore clean up and
    // still die from the signal, not exit normally.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QVERIFY2(Entries(m_home->TempDir()).isEmpty(), qPrintable(Entries(m_home->TempDir()).join(QLatin1Char(' '))));
}

SIZER_TEST_CLASS(TestReportWorkspace)
#include "TestReportWorkspace.moc"
