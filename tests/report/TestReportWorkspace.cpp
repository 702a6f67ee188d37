/*
 * Tests the life of the report workspace, a private directory under the temporary root that holds
 * copies of the logo and the template and later the generated report. Some tests call the
 * workspace functions directly and look at the disk and at the globals g_strTempDir and
 * g_tempFiles; others start the real wizard as a child process and end it by a signal, a kill or
 * the loss of its display. Each test gets a new home and a reset session, and afterwards the
 * workspace is removed while the session still knows it. A recurring check is that a workspace
 * disappears with its program while files of other sessions, users or places stay as they were.
 */
#include "EndedProcess.h"
#include "LoopbackHttpServer.h"
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "settings/SizerProfile.h"
#include "TestHome.h"
#include "WizardFixture.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/CSizerApp.h"
#include "session/Session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the permission bits including set-id and sticky, or -1 when stat fails, which equals no
// real mode. Links are followed.
int ModeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison can
// tell it from an empty file.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs a shell command as the unprivileged user nobody: a real second user.
bool RunAsNobody(const QString& command)
{
    // Clearing the supplementary groups keeps the caller's group rights from leaking into the
    // command. Changing the user needs root. A command that fails, crashes or cannot be started
    // gives false, as execute then returns a value other than 0.
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("sh"), QStringLiteral("-c"), command})
        == 0;
}

// For pasting a path into a shell command; the path must not contain a single quote itself.
QString Quoted(const QString& path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// The real wizard, offscreen or on the X display given, in home, once a
// workspace holds just the two copies; that workspace in dir.
bool StartWizard(QProcess& program, const TestHome& home, QString& dir, const QString& display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    // Temporary files and settings are redirected into the test's home, so the child works on
    // these instead of the user's own.
    env.insert(QStringLiteral("TEMP"), home.TempDir());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.ConfigDir());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.WorkDir());
    program.start(QStringLiteral(SIZER_EXECUTABLE), {});
    if (!program.waitForStarted())
        return false;
    // Polls every 20 ms for up to 20 seconds. Waiting for both copies, not just for the directory,
    // means that the child has finished filling its workspace when the caller interferes with it.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        for (const QString& name : Entries(home.TempDir())) {
            // Set for each candidate looked at, so dir means something only when true is returned.
            dir = home.TempDir() + QLatin1Char('/') + name;
            if (Entries(dir) == QStringList{QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")})
                return true;
        }
        QTest::qWait(20);
    }
    return false;
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    // Only remembers the value; the test is then free to set or unset the variable.
    explicit SavedVariable(const char* name)
        : m_name(name),
          m_set(qEnvironmentVariableIsSet(name)),
          m_value(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        // An unset variable and an empty one read alike through qgetenv, so the flag decides which
        // state comes back.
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
    void lostDisplayLeavesNothingBehind();
    void tempRootThatOthersMayWriteIsRefused_data();
    void tempRootThatOthersMayWriteIsRefused();
    void swappedWorkspaceLeadsNothingOutside();
    void oversizedCopyIsAFileError_data();
    void oversizedCopyIsAFileError();
    void startRemovesWorkspacesOfKilledPrograms();
    void staleRemovalLeavesOthersAlone_data();
    void staleRemovalLeavesOthersAlone();

private:
    // Held by pointer so that init can build a new home for each test and cleanup can destroy it
    // at a chosen moment.
    std::unique_ptr<TestHome> m_home;
};

void TestReportWorkspace::init()
{
    m_home = std::make_unique<TestHome>();
    ResetSession();
}

void TestReportWorkspace::cleanup()
{
    // Remove relies on the session's record of its workspace, so it comes before the reset. The
    // home goes last because the workspace normally lies inside it.
    ReportWorkspace::Remove();
    ResetSession();
    m_home.reset();
}

void TestReportWorkspace::preparedWorkspaceHoldsTheCopies()
{
    m_home->CopyShippedData();
    // The trailing slash is needed: file names are appended to this string directly.
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');
    // Prepare returns an optional error, so an empty result means success and the negation reads
    // as "it worked".
    QVERIFY(!ReportWorkspace::Prepare(dataDir));

    const QString dir = g_strTempDir;
    QVERIFY2(QRegularExpression(QStringLiteral("^~cc\\d{1,5}\\.tmp$")).match(QDir(dir).dirName()).hasMatch(),
             qPrintable(dir));
    QCOMPARE(QFileInfo(dir).absolutePath(), m_home->TempDir());
    QCOMPARE(ModeOf(dir), 0700);
    QCOMPARE(g_strDataDir, dataDir);
    // Three paths are listed although only two files exist so far. The report's name is entered in
    // advance, so a report generated later is covered by the removal. The order counts too, as the
    // mail test takes the logo from index 0.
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
    // An empty value in the first two columns stands for an unset variable. The second row also
    // shows that a trailing slash is dropped: /srv/tmpdir/ gives /srv/tmpdir.
    QTest::addColumn<QByteArray>("temp");
    QTest::addColumn<QByteArray>("tmpdir");
    QTest::addColumn<QString>("root");

    QTest::newRow("TEMP first") << QByteArray("/srv/temp") << QByteArray("/srv/tmpdir") << "/srv/temp";
    QTest::newRow("TMPDIR without TEMP") << QByteArray() << QByteArray("/srv/tmpdir/") << "/srv/tmpdir";
    QTest::newRow("/tmp without either") << QByteArray() << QByteArray() << "/tmp";
}

void TestReportWorkspace::tempRoot()
{
    QFETCH(QByteArray, temp);
    QFETCH(QByteArray, tmpdir);
    QFETCH(QString, root);
    const SavedVariable savedTmpdir("TMPDIR");
    // Both variables are set or unset in each row, so nothing from the surrounding environment can
    // decide the result.
    for (const auto& [name, value] : {std::pair {"TEMP", temp}, std::pair {"TMPDIR", tmpdir}}) {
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
    QCOMPARE(g_strTempDir, second);
    // The session knows only the second directory, so cleanup would leave the first one behind.
    // CreateDirectory copies nothing, so it is empty and rmdir is enough.
    QDir().rmdir(first);
}

void TestReportWorkspace::removalTakesOnlyItsOwnFiles()
{
    m_home->CopyShippedData();
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');

    // Another session of the same second, with its report generated.
    QVERIFY(!ReportWorkspace::Prepare(dataDir));
    const QString other = g_strTempDir;
    // The other workspace gets files of the same names as the own one, so a removal that looked in
    // the wrong directory would be noticed.
    QFile otherReport(other + QStringLiteral("/report.html"));
    QVERIFY(otherReport.open(QIODevice::WriteOnly));
    otherReport.close();
    // Makes the program forget the first workspace without deleting it, as if it belonged to
    // another session.
    ResetSession();

    QVERIFY(!ReportWorkspace::Prepare(dataDir));
    const QString own = g_strTempDir;
    QVERIFY(own != other);
    ReportWorkspace::Remove();

    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(
        Entries(other),
        (QStringList {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif"), QStringLiteral("report.html")}));
    // Remove also clears the globals, so the second call from cleanup finds nothing left to
    // remove.
    QVERIFY(g_tempFiles.isEmpty());
    QVERIFY(g_strTempDir.isEmpty());
    // No session knows this directory any more, so the test deletes it itself.
    QDir(other).removeRecursively();
}

void TestReportWorkspace::missingLogoIsAFileErrorAndNothingIsCopiedBeyond()
{
    m_home->CopyShippedData({QStringLiteral("ReportTemp.htm"), QStringLiteral("PerfData.txt")});
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');
    const std::optional<FileError> error = ReportWorkspace::Prepare(dataDir);
    QVERIFY(error);
    // The logo is copied first. Its failure ends Prepare before the template is reached, which is
    // why the workspace is empty further down although the template was available.
    QCOMPARE(error->m_strPath, dataDir + QStringLiteral("qv_logo.gif"));
    QCOMPARE(error->m_nOsError, ENOENT);
    // Names are listed before their files exist: the logo and the report are entered, the template
    // not yet. Cleanup then runs Remove on this half-made state, so removal has to cope with
    // listed files that were never made.
    QCOMPARE(g_tempFiles.size(), 2);
    QVERIFY(Entries(g_strTempDir).isEmpty());
}

void TestReportWorkspace::wizardRunLeavesNothingBehind()
{
    // Declared outside the inner block so that it outlives the wizard and also sees boxes shown
    // while the wizard is torn down.
    ScriptedMessageBoxes boxes;
    QString dir;
    {
        WizardFixture wizard;
        wizard.Start();
        // Copied while the wizard lives, because the global no longer names the directory after a
        // removal.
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
    // The server can be reached but answers 503, so the connection check fails without depending
    // on a real network.
    failure.status = 503;
    server.SetAnswer(failure);
    ScriptedMessageBoxes boxes;
    WizardFixture wizard;
    wizard.Start();
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                              server.BaseUrl() + QStringLiteral("/configure?"));
    const QString temp = wizard.Home().TempDir();
    // Exactly one entry, the workspace, is there beforehand; otherwise the empty directory at the
    // end would prove nothing.
    QCOMPARE(Entries(temp).size(), 1);

    wizard.OfflineToDomino(1, 100, 500);
    // Walks forward until page index 7 is current. The next step from there is the one that brings
    // up the warning.
    while (wizard.Current() < 7)
        QVERIFY(wizard.Next());
    boxes.Expect(QStringLiteral("Orvane Configurator may not work because internet connection is not available.\n "
                                "Click OK to continue the program.The solution list may contain invalid "
                                "configurations. \n Click Cancel to exit the program"),
                 MessageResult::Cancel, MessageButtons::OkCancel);
    // Cancel ends the program from within OnNext, and ExitCodeOf turns that into a value. The
    // wizard fixture is still alive at this point, so the workspace must have been removed on the
    // exit path itself and not by the fixture's destructor.
    QCOMPARE(ExitCodeOf([&] { wizard.Wizard()->OnNext(); }), 0);
    QVERIFY2(Entries(temp).isEmpty(), qPrintable(Entries(temp).join(QLatin1Char(' '))));
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestReportWorkspace::terminationSignalLeavesNothingBehind_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestReportWorkspace::terminationSignalLeavesNothingBehind()
{
    QFETCH(int, signal);
    m_home->CopyShippedData();
    QProcess program;
    QString dir;
    QVERIFY(StartWizard(program, *m_home, dir));
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    // QProcess reports CrashExit for a process that died of a signal. The program therefore has to
    // clean up and still die of the signal, not return normally, so that its parent sees the true
    // cause.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QVERIFY2(Entries(m_home->TempDir()).isEmpty(), qPrintable(Entries(m_home->TempDir()).join(QLatin1Char(' '))));
}

void TestReportWorkspace::lostDisplayLeavesNothingBehind()
{
    m_home->CopyShippedData();
    // A real X server that names its free display on standard output.
    QProcess server;
    // With -displayfd 1 the server picks a free display and writes its number as a line on
    // standard output; "99" would become ":99" below.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    QVERIFY(server.waitForStarted());
    QDeadlineTimer deadline(20000);
    // Waits for a complete line, as a number read too early could be cut short.
    while (!server.canReadLine() && !deadline.hasExpired())
        server.waitForReadyRead(100);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    // If nothing was read, only the colon is left and the size is 1.
    QVERIFY2(display.size() > 1, "Xvfb named no display");

    QProcess program;
    QString dir;
    const bool started = StartWizard(program, *m_home, dir, display);
    // The display is taken away whether or not the wizard came up; the result of the start is
    // checked afterwards.
    server.terminate();
    QVERIFY(server.waitForFinished(20000));
    QVERIFY(started);
    // Only the end of the program and the empty directory matter here. How it exits on losing its
    // display is left open.
    QVERIFY(program.waitForFinished(20000));
    QVERIFY2(Entries(m_home->TempDir()).isEmpty(), qPrintable(Entries(m_home->TempDir()).join(QLatin1Char(' '))));
}

void TestReportWorkspace::tempRootThatOthersMayWriteIsRefused_data()
{
    // A root is refused when the group or others may write to it and the sticky bit is missing.
    // 0770 is refused, 01770 is accepted because the sticky bit stops users from renaming or
    // deleting entries they do not own, and 0755 gives nobody else write access.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("others may write") << 0777 << true;
    QTest::newRow("the group may write") << 0770 << true;
    QTest::newRow("others may write, sticky") << 01777 << false;
    QTest::newRow("the group may write, sticky") << 01770 << false;
    QTest::newRow("only the owner may write") << 0755 << false;
}

void TestReportWorkspace::tempRootThatOthersMayWriteIsRefused()
{
    QFETCH(int, mode);
    QFETCH(bool, refused);
    m_home->CopyShippedData();
    const QString root = m_home->TempDir();
    // chmod is not subject to the umask, so the directory has exactly the mode of the row.
    QVERIFY(::chmod(QFile::encodeName(root).constData(), mode_t(mode)) == 0);
    const std::optional<FileError> error = ReportWorkspace::Prepare(m_home->WorkDir() + QLatin1Char('/'));
    QCOMPARE(bool(error), refused);
    // After a refusal the session must not name a workspace, or later steps would write to a
    // directory that was never made.
    QCOMPARE(g_strTempDir.isEmpty(), refused);
    if (refused) {
        QCOMPARE(error->m_strPath, root);
        QCOMPARE(error->Text(),
                 QStringLiteral("A file error occurred with \"%1\":\nOther users may write to this directory and it "
                                "has no sticky bit, so a workspace there is not safe (error %2).")
                     .arg(root)
                     .arg(EPERM));
        // The check comes before anything is created, so a refused root stays empty.
        QVERIFY(Entries(root).isEmpty());
        QVERIFY(g_tempFiles.isEmpty());
    }
}

void TestReportWorkspace::swappedWorkspaceLeadsNothingOutside()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as a second user");
    m_home->CopyShippedData();
    // A temporary directory of another user: the sticky bit does not keep its owner from renaming entries.
    const QString shared = QFileInfo(m_home->TempDir()).absolutePath() + QStringLiteral("/shared");
    QVERIFY(QDir().mkpath(shared));
    // The second user must be able to pass through the parent directory to reach the shared one.
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(shared).absolutePath()).constData(), 0755) == 0);
    QVERIFY(::chown(QFile::encodeName(shared).constData(), 65534, 65534) == 0);
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const SavedVariable savedTemp("TEMP");
    qputenv("TEMP", QFile::encodeName(shared));
    // The victim's own files, of the names the workspace uses.
    const QString victim = m_home->WorkDir() + QStringLiteral("/victim");
    // Besides the three workspace names this holds test.html, which the test creates and deletes
    // through the workspace functions further down.
    const QStringList names{QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif"),
                            QStringLiteral("report.html"), QStringLiteral("test.html")};
    for (const QString& name : names)
        TestHome::WriteFile(victim + QLatin1Char('/') + name, "the victim's " + name.toUtf8());

    QVERIFY(!ReportWorkspace::Prepare(m_home->WorkDir() + QLatin1Char('/')));
    const QString dir = g_strTempDir;
    QVERIFY(dir.startsWith(shared + QLatin1Char('/')));
    // The other user moves the workspace aside and puts a link to the victim directory in its
    // place. From here on the remembered path leads to the victim's files, while the real
    // workspace is the one ending in .moved.
    QVERIFY(RunAsNobody(QStringLiteral("mv %1 %2 && ln -s %3 %1")
                            .arg(Quoted(dir), Quoted(dir + QStringLiteral(".moved")), Quoted(victim))));
    QVERIFY(QFileInfo(dir).isSymLink());

    // Every create, write and delete still lands in the directory that was made.
    QVERIFY(!ReportWorkspace::WriteReport("<html>the report</html>"));
    QVERIFY(!ReportWorkspace::CreateEmpty(dir + QStringLiteral("/test.html")));
    // The file turns up in the moved directory although the session still holds the old path. This
    // works only if the functions act on the directory they once opened instead of resolving its
    // path again.
    QCOMPARE(Contents(dir + QStringLiteral(".moved/report.html")), QByteArray("<html>the report</html>"));
    QCOMPARE(QFileInfo(dir + QStringLiteral(".moved/test.html")).size(), 0);
    // The path passed in now names the victim's test.html, but it is the one in the moved
    // workspace that has to go.
    ReportWorkspace::RemoveFile(dir + QStringLiteral("/test.html"));
    ReportWorkspace::Remove();

    QCOMPARE(Entries(victim),
             (QStringList{QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif"),
                          QStringLiteral("report.html"), QStringLiteral("test.html")}));
    for (const QString& name : names)
        QCOMPARE(Contents(victim + QLatin1Char('/') + name), "the victim's " + name.toUtf8());
    // The link is neither followed nor deleted. The moved directory is emptied but stays, since
    // its old name no longer leads to it.
    QVERIFY(QFileInfo(dir).isSymLink());
    QVERIFY(Entries(dir + QStringLiteral(".moved")).isEmpty());
}

void TestReportWorkspace::oversizedCopyIsAFileError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");
    // The bound itself is still allowed: MaxCopyBytes passes and one byte more is refused.
    QTest::newRow("logo over the bound") << "qv_logo.gif" << ReportWorkspace::MaxCopyBytes + 1 << true;
    QTest::newRow("template over the bound") << "ReportTemp.htm" << ReportWorkspace::MaxCopyBytes + 1 << true;
    QTest::newRow("template at the bound") << "ReportTemp.htm" << ReportWorkspace::MaxCopyBytes << false;
}

void TestReportWorkspace::oversizedCopyIsAFileError()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    m_home->CopyShippedData();
    const QString dataDir = m_home->WorkDir() + QLatin1Char('/');
    QFile big(dataDir + name);
    // Opening with ReadWrite does not truncate; resize then brings the shipped file to exactly the
    // size of the row.
    QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(size));
    big.close();

    const std::optional<FileError> error = ReportWorkspace::Prepare(dataDir);
    QCOMPARE(bool(error), refused);
    // The workspace path stays set after a failed copy, unlike after a refused root, so cleanup
    // can still remove the directory.
    QCOMPARE(QFileInfo(g_strTempDir + QLatin1Char('/') + name).exists(), !refused);
    if (refused) {
        QCOMPARE(error->m_strPath, dataDir + name);
        QCOMPARE(error->Text(),
                 QStringLiteral("A file error occurred with \"%1\":\nFile too large (error %2).")
                     .arg(dataDir + name)
                     .arg(EFBIG));
        // The copies before it are made; the refused one left nothing, not even a temporary file.
        QCOMPARE(Entries(g_strTempDir),
                 name == QLatin1String("qv_logo.gif") ? QStringList() : QStringList{QStringLiteral("qv_logo.gif")});
    } else {
        QCOMPARE(QFileInfo(g_strTempDir + QLatin1Char('/') + name).size(), size);
    }
}

void TestReportWorkspace::startRemovesWorkspacesOfKilledPrograms()
{
    m_home->CopyShippedData();
    QProcess killed;
    QString killedDir;
    QVERIFY(StartWizard(killed, *m_home, killedDir));
    // kill sends SIGKILL, which a program cannot handle, so the workspace stays behind. The kernel
    // drops the dead program's lock, and that is how the next start can tell that the directory is
    // abandoned.
    killed.kill();
    QVERIFY(killed.waitForFinished(20000));
    // Told apart from the next one's, which may take the same name.
    TestHome::WriteFile(killedDir + QStringLiteral("/report.html"), "<html>");

    // The next start removes what the killed one left.
    QProcess next;
    QString nextDir;
    QVERIFY(StartWizard(next, *m_home, nextDir));
    // A single entry, the new workspace, shows that the killed program's directory went during the
    // start.
    QCOMPARE(Entries(m_home->TempDir()), QStringList{QFileInfo(nextDir).fileName()});
    // Never the workspace of a program that runs.
    ReportWorkspace::RemoveStale();
    // The running program still holds its lock, so a call from this process must pass its
    // workspace by, complete with its files.
    QCOMPARE(Entries(nextDir), (QStringList{QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")}));
    ::kill(pid_t(next.processId()), SIGTERM);
    QVERIFY(next.waitForFinished(20000));
    QVERIFY2(Entries(m_home->TempDir()).isEmpty(), qPrintable(Entries(m_home->TempDir()).join(QLatin1Char(' '))));
}

void TestReportWorkspace::staleRemovalLeavesOthersAlone_data()
{
    // The value picks the branch that sets up the case; the row title is just for the test output.
    QTest::addColumn<QString>("kind");
    QTest::newRow("another user's") << "other user";
    QTest::newRow("a link to a directory") << "link";
    QTest::newRow("one just made, not locked yet") << "newborn";
    QTest::newRow("a file of that name") << "file";
    QTest::newRow("a name like a workspace's; one of a program that lives") << "look-alike";
}

void TestReportWorkspace::staleRemovalLeavesOthersAlone()
{
    QFETCH(QString, kind);
    // A well-formed workspace name, so the name alone does not protect the entry. What saves it is
    // the property set up for the row: its owner, its type, its emptiness or its lock.
    const QString dir = m_home->TempDir() + QStringLiteral("/~cc4242.tmp");
    const QString target = m_home->WorkDir() + QStringLiteral("/target");
    if (kind == QLatin1String("other user")) {
        if (::geteuid() != 0)
            QSKIP("needs root to make another user's workspace");
        TestHome::WriteFile(dir + QStringLiteral("/report.html"), "theirs");
        for (const QString& path : {dir, dir + QStringLiteral("/report.html")})
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    } else if (kind == QLatin1String("link")) {
        // The target belongs to this user and holds a file of a workspace name, so following the
        // link would delete it.
        TestHome::WriteFile(target + QStringLiteral("/report.html"), "mine, elsewhere");
        QVERIFY(QFile::link(target, dir));
    } else if (kind == QLatin1String("newborn")) {
        // A new workspace is briefly empty and unlocked, between being created and being locked.
        // An empty directory may therefore belong to a program that is just starting and has to
        // stay.
        QVERIFY(QDir().mkpath(dir));
    } else if (kind == QLatin1String("look-alike")) {
        // None of these matches one to five digits between ~cc and .tmp: the first has a letter,
        // the second six digits, the third none. WriteFile makes the missing directories.
        for (const QString& name :
             {QStringLiteral("/~cc42x.tmp"), QStringLiteral("/~cc123456.tmp"), QStringLiteral("/~cc.tmp")})
            TestHome::WriteFile(m_home->TempDir() + name + QStringLiteral("/qv_logo.gif"), "GIF89a");
        TestHome::WriteFile(dir + QStringLiteral("/report.html"), "locked");
    } else {
        TestHome::WriteFile(dir, "a file");
    }
    // An unlocked workspace with its files beside them is stale: it goes.
    const QString stale = m_home->TempDir() + QStringLiteral("/~cc4243.tmp");
    TestHome::WriteFile(stale + QStringLiteral("/qv_logo.gif"), "GIF89a");

    // A workspace whose program lives holds its lock.
    const int held = kind == QLatin1String("look-alike")
        ? ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
        : -1;
    if (held >= 0)
        QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);

    ReportWorkspace::RemoveStale();
    // Closing the descriptor gives up the lock, so it must not happen before RemoveStale has run.
    if (held >= 0)
        ::close(held);
    QVERIFY(!QFileInfo::exists(stale));
    // exists follows links, so in the link row this also requires the target to be there still.
    QVERIFY(QFileInfo::exists(dir));
    if (kind == QLatin1String("look-alike"))
        QCOMPARE(Entries(m_home->TempDir()),
                 (QStringList{QStringLiteral("~cc.tmp"), QStringLiteral("~cc123456.tmp"), QStringLiteral("~cc4242.tmp"),
                              QStringLiteral("~cc42x.tmp")}));
    if (kind == QLatin1String("other user"))
        QCOMPARE(Contents(dir + QStringLiteral("/report.html")), QByteArray("theirs"));
    if (kind == QLatin1String("link"))
        QCOMPARE(Contents(target + QStringLiteral("/report.html")), QByteArray("mine, elsewhere"));
}

SIZER_TEST_CLASS(TestReportWorkspace)
#include "TestReportWorkspace.moc"
