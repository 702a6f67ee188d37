/*
 * Drives the solution list page through a fixture and checks what it hands to outside programs.
 * Recorders take the place of the web browser and the mail program, and the arguments they note
 * down are compared with the expected ones. The recorders are made once for the class; before each
 * test their records are deleted and they are registered again, so a test may unregister one or
 * name another through an environment variable. Where View or Mail is pressed, a line is checked
 * and the report generated first. The message boxes are compared at the end of each test, so an
 * unexpected one should show up there.
 */
#include "ReportPageFixture.h"
#include "TestClassRegistry.h"
#include "TestDesktop.h"
#include "configurator/BuildConfiguratorUrl.h"
#include "report/ReportGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/ui/CSolutionListPage.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

using Page = CSolutionListPage;
const QString BrowserProblem =
    QStringLiteral(" The program have problem working with your browser\nPlease check with your browser installation");

// Hidden entries are listed too, so a leftover temporary file shows up in a comparison. Sorting by
// name puts capitals first: ReportTemp.htm comes before qv_logo.gif.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// What the workspace holds once a report has been generated, in the order in which Entries returns
// it.
const QStringList WorkspaceFiles {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif"),
                                  QStringLiteral("report.html")};

// Sets an environment variable for one test.
class ScopedVariable {
public:
    // The old state is read in the initialiser list, before the body overwrites the variable. The
    // name is kept as a pointer, so it has to outlive the object; the tests pass literals.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name),
          m_set(qEnvironmentVariableIsSet(name)),
          m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // qgetenv gives an empty array both for an unset and for an empty variable, so m_set
        // decides whether to restore or to unset.
        if (m_set)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_set;
    QByteArray m_old;
};

}

class TestReportShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void viewOpensTheReportInTheBrowser();
    void doubleClickOpensThatSolutionsRequest_data();
    void doubleClickOpensThatSolutionsRequest();
    void noBrowserIsSaidForViewAndConfigure();
    void browserVariableComesFirst();
    void browserThatCannotStartIsAProblem();
    void doubleClickOnNoLineDoesNothing();

    void mailHandsOverLogoAndReport();
    void noMailProgramIsSaid();
    void noMailClientShowsNothing();

private:
    // Paths of the two recorders, set once in initTestCase. Tests also use their directories to
    // place further files and to build PATH.
    QString m_strBrowser;
    QString m_strMailer;
};

void TestReportShell::initTestCase()
{
    TestDesktop& desktop = TestDesktop::Use();
    m_strBrowser = desktop.MakeRecorder(QStringLiteral("test-browser"));
    // The bin directory has to exist before the mail recorder is made in it. That recorder is
    // found by its name through PATH, which is why the mail tests put its directory there.
    QDir().mkpath(QFileInfo(m_strBrowser).absolutePath() + QStringLiteral("/bin"));
    m_strMailer = desktop.MakeRecorder(QStringLiteral("bin/xdg-email"));
}

void TestReportShell::init()
{
    TestDesktop& desktop = TestDesktop::Use();
    // Without this, calls recorded by an earlier test would spoil the exact comparisons and the
    // checks for an empty record.
    QFile::remove(desktop.RecordOf(m_strBrowser));
    QFile::remove(desktop.RecordOf(m_strMailer));
    desktop.SetBrowser(m_strBrowser);
    desktop.SetMailClient(QStringLiteral("/bin/true"));
}

void TestReportShell::viewOpensTheReportInTheBrowser()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    // The browser is a process of its own and may write its record after Press has returned, so
    // the comparison below is retried for a while.
    QVERIFY(fixture.Press(Page::ViewId));
    // The desktop hands a local file to the browser as its path.
    QTRY_COMPARE(TestDesktop::Use().Recorded(m_strBrowser), QStringList {fixture.Page()->m_strReportPath});
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

// The keyboard's way is Alt+Enter on the current line, as on the post office list (Enter alone presses Next).
void TestReportShell::doubleClickOpensThatSolutionsRequest_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("double click") << false;
    QTest::newRow("Alt+Enter") << true;
}

void TestReportShell::doubleClickOpensThatSolutionsRequest()
{
    QFETCH(bool, keyboard);
    ReportPageFixture fixture;
    if (keyboard) {
        QListWidget* list = fixture.Page()->m_solutionList;
        list->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list->window()));
        // setFocus takes effect at once only in an active window, hence the wait before it.
        list->setFocus();
        // Home goes to row 0 and two Downs lead to row 2, whichever row was current before. It is
        // the same line the mouse case uses.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 2);
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
    } else {
        fixture.DoubleClickLine(2);
    }
    const QString url = BuildConfiguratorUrl(g_pSizingInputs->m_solutions.ElementAt(2));
    // The expected address comes from the program's own builder, so this line pins part of its
    // content independently.
    QVERIFY(url.contains(QStringLiteral("System=TC&")));
    QTRY_COMPARE(TestDesktop::Use().Recorded(m_strBrowser), QStringList {url});
    // No report was generated here, so report.html is absent, and nothing else may remain from the
    // double click.
    QCOMPARE(Entries(g_strTempDir), (QStringList {QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")}));
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::noBrowserIsSaidForViewAndConfigure()
{
    TestDesktop::Use().SetBrowser({});
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    // An expected box is announced before the action that shows it. View and the double click
    // report the same cause in different words.
    fixture.Boxes().Expect(QStringLiteral("Unable to locate web browser"));
    QVERIFY(fixture.Press(Page::ViewId));
    fixture.Boxes().Expect(QStringLiteral("The program is unable to locate web browser"));
    fixture.DoubleClickLine(1);
    // The probe file of the double click is gone again.
    QCOMPARE(Entries(g_strTempDir), WorkspaceFiles);
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("0111"));
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::browserVariableComesFirst()
{
    const QString other = TestDesktop::Use().MakeRecorder(QStringLiteral("other-browser"));
    // BROWSER is a colon-separated list of commands. The first names no existing file, so the
    // second is taken, and its %s becomes the report's path: the recorder sees "--new-window" and
    // then that path.
    const ScopedVariable browser("BROWSER", "/nonexistent/browser:" + QFile::encodeName(other) + " --new-window %s");
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    QVERIFY(fixture.Press(Page::ViewId));
    QTRY_COMPARE(TestDesktop::Use().Recorded(other),
                 (QStringList {QStringLiteral("--new-window"), fixture.Page()->m_strReportPath}));
    // A missing call cannot be waited for, so a wrongly started browser gets 100 ms to leave a
    // record.
    QTest::qWait(100);
    QVERIFY(TestDesktop::Use().Recorded(m_strBrowser).isEmpty());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::browserThatCannotStartIsAProblem()
{
    const QString broken = QFileInfo(m_strBrowser).absolutePath() + QStringLiteral("/broken-browser");
    QFile script(broken);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists and is executable, so it can be found, but its interpreter does not exist
    // and starting it fails.
    script.write("#!/nonexistent/interpreter\n");
    script.close();
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ScopedVariable browser("BROWSER", QFile::encodeName(broken));

    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    fixture.Boxes().Expect(BrowserProblem);
    QVERIFY(fixture.Press(Page::ViewId));
    fixture.Boxes().Expect(BrowserProblem);
    fixture.DoubleClickLine(0);
    QCOMPARE(Entries(g_strTempDir), WorkspaceFiles);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::doubleClickOnNoLineDoesNothing()
{
    ReportPageFixture fixture;
    fixture.Page()->m_solutionList->clear();
    // With the list emptied there is no line to click, so the handler is called directly.
    fixture.Page()->ConfigureSolution();
    QTest::qWait(100);
    QVERIFY(TestDesktop::Use().Recorded(m_strBrowser).isEmpty());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::mailHandsOverLogoAndReport()
{
    // Declared before the fixture, so it is destroyed after it and the fixture is torn down with
    // this PATH still in place.
    const ScopedVariable path("PATH", QFile::encodeName(QFileInfo(m_strMailer).absolutePath()) + ':' + qgetenv("PATH"));
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    QVERIFY(fixture.Press(Page::MailId));
    // The logo, entry 0 of g_tempFiles, is attached before the report.
    const QStringList handedOver {QStringLiteral("--utf8"),
                                  QStringLiteral("--subject"),
                                  QStringLiteral("Sizer Report for Migration from cc:mail to Domino"),
                                  QStringLiteral("--attach"),
                                  g_tempFiles.at(0),
                                  QStringLiteral("--attach"),
                                  fixture.Page()->m_strReportPath};
    QCOMPARE(TestDesktop::Use().Recorded(m_strMailer), handedOver);
    QVERIFY(g_tempFiles.at(0).endsWith(QStringLiteral("/qv_logo.gif")));
    QVERIFY(g_hMapiLibrary.isEmpty());
    // The tests see three values: 1 when mail can be sent, 0 when no client is registered, -1 when
    // no mail program is found on PATH.
    QCOMPARE(g_nMailAvailable, 1);

    // Availability is decided once per run: a client removed since is not noticed.
    TestDesktop::Use().SetMailClient({});
    QVERIFY(fixture.Press(Page::MailId));
    // The record grows with each call: the second press adds the same seven arguments, giving
    // fourteen.
    QCOMPARE(TestDesktop::Use().Recorded(m_strMailer), handedOver + handedOver);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::noMailProgramIsSaid()
{
    const QString empty = QFileInfo(m_strBrowser).absolutePath() + QStringLiteral("/empty-bin");
    QDir().mkpath(empty);
    // PATH is replaced, not extended, so a mail program installed on the machine is not found
    // either. The client registered by init is still there.
    const ScopedVariable path("PATH", QFile::encodeName(empty));
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    fixture.Boxes().Expect(QStringLiteral("Unable to load the mail system. The program requires that a Simple MAPI "
                                          "client, such as Outlook 97, has been properly configured"));
    QVERIFY(fixture.Press(Page::MailId));
    QCOMPARE(g_nMailAvailable, -1);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportShell::noMailClientShowsNothing()
{
    TestDesktop::Use().SetMailClient({});
    // The recorder can be found on PATH, so the empty record below is due to the missing client
    // and not to a missing program.
    const ScopedVariable path("PATH", QFile::encodeName(QFileInfo(m_strMailer).absolutePath()) + ':' + qgetenv("PATH"));
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    QVERIFY(fixture.Press(Page::MailId));
    QVERIFY(TestDesktop::Use().Recorded(m_strMailer).isEmpty());
    QCOMPARE(g_nMailAvailable, 0);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

SIZER_TEST_CLASS(TestReportShell)
#include "TestReportShell.moc"
