/*
 * Works the solution list page as a user does, checking lines and pressing its buttons, and then
 * looks at button states, files and globals. ReportPageFixture provides the page, a home, scripted
 * message boxes and scripted save dialogs; an answer has to be scripted before the press that
 * needs it. The page's state is partly global: g_nCheckedSolutions counts the marks, and
 * g_bReportSaved decides whether the next generation asks about saving. The last two tests need an
 * unusual working directory, so they build session and page by hand and clear up themselves.
 */
#include "Latin1WorkDir.h"
#include "ReportPageFixture.h"
#include "TestClassRegistry.h"
#include "platform/FileError.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/Session.h"
#include "settings/CVendorInfo.h"
#include "settings/SettingsGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/ui/CSolutionListPage.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cerrno>

namespace {

// Compared with the text the page shows, so it has to match it letter for letter.
const QString SaveQuestion = QStringLiteral("Do you like to save previous configuration?");
using Page = CSolutionListPage;

// A file that cannot be opened reads as empty, so two missing files would compare equal. Where
// that matters, a test also checks the content or lists the folder.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Shortens a report to entries such as "Solution 1: Model B CPU B", one for each line that starts
// with <TR>. It needs model names that begin with "Model ", as the fixture's do.
QStringList RowsOf(const QByteArray& report)
{
    QStringList rows;
    for (const QByteArray& line : report.split('\n')) {
        if (!line.startsWith("<TR>"))
            continue;
        const qsizetype solution = line.indexOf(">Solution ");
        const qsizetype model = line.indexOf(">Model ");
        // The text lies between the > that was found and the next <. With > at 10 and < at 21 the
        // length is 21 - 10 - 1 = 10, which is "Solution 1".
        rows << QString::fromUtf8(line.mid(solution + 1, line.indexOf('<', solution) - solution - 1))
                + QStringLiteral(": ") + QString::fromUtf8(line.mid(model + 1, line.indexOf('<', model) - model - 1));
    }
    return rows;
}

}

// There is no init() here: the fixture is a local of each test that uses it, so it is also
// destroyed when a failed check returns early.
class TestReportPage : public QObject {
    Q_OBJECT
private slots:
    void buttonStates_data();
    void buttonStates();
    void checkedLinesGiveNumberedRows();
    void saveAddsTheExtensionAndTheLogo();
    void saveIntoAFolderWhoseNameEndsInABlank();
    void cancelledSaveChangesNothing();
    void failedSaveIsAFileError();
    void secondGenerationAsksOnce();
    void missingTemplateKeepsTheReport();
    void incompleteWorkspaceIsSaidAtCreation();
    void workingDirectoryWhoseNameIsNotUtf8();
};

void TestReportPage::buttonStates_data()
{
    // An event is a word, followed by a row number where it concerns a line. The events run in
    // order on one page, and the states are read after the last one.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("states"); // Generate, Mail, View, Save
    QTest::addColumn<int>("checked");

    QTest::newRow("page filled") << QStringList {} << "0000" << 0;
    QTest::newRow("first line checked") << QStringList {"check 0"} << "1000" << 1;
    // Check works as a switch, so the same event a second time takes the mark away.
    QTest::newRow("checked and unchecked again") << QStringList {"check 0", "check 0"} << "0000" << 0;
    QTest::newRow("space bar checks") << QStringList {"space 2"} << "1000" << 1;
    // Generating turns Generate off and the other three buttons on, while the mark stays.
    QTest::newRow("report generated") << QStringList {"check 0", "generate"} << "0111" << 1;
    QTest::newRow("further line after a report") << QStringList {"check 0", "generate", "check 1"} << "1000" << 2;
    // Only a changed mark withdraws the report; selecting another line does not.
    QTest::newRow("click without a change after a report")
        << QStringList {"check 0", "generate", "click 3"} << "0111" << 1;
    QTest::newRow("only line unchecked after a report")
        << QStringList {"check 0", "generate", "check 0"} << "0000" << 0;
    QTest::newRow("two lines, one unchecked after a report")
        << QStringList {"check 0", "check 3", "generate", "check 3"} << "1000" << 1;
    // The count is 1 again, as when the report was made, yet the report stays withdrawn. Comparing
    // counts would therefore not be enough; the change itself has to be noticed.
    QTest::newRow("new mark after a report, then the old count again")
        << QStringList {"check 0", "generate", "check 1", "check 1"} << "1000" << 1;
    // Filling the list again drops the marks and the count as well as the report's buttons.
    QTest::newRow("refilled after a report") << QStringList {"check 0", "generate", "refill"} << "0000" << 0;
}

void TestReportPage::buttonStates()
{
    QFETCH(QStringList, events);
    QFETCH(QString, states);
    QFETCH(int, checked);
    ReportPageFixture fixture;
    for (const QString& event : events) {
        const QStringList parts = event.split(QLatin1Char(' '));
        // Events without a number get -1, which none of their branches uses.
        const int row = parts.size() > 1 ? parts.at(1).toInt() : -1;
        // A new event word needs a branch of its own in this chain, since an unknown word does
        // nothing. The event's text is passed along so that a failure names it.
        if (parts.first() == QLatin1String("check"))
            QVERIFY2(fixture.Check(row), qPrintable(event));
        else if (parts.first() == QLatin1String("space"))
            fixture.SpaceOn(row);
        else if (parts.first() == QLatin1String("click"))
            fixture.ClickLine(row);
        else if (parts.first() == QLatin1String("generate"))
            QVERIFY(fixture.Press(Page::GenerateId));
        else if (parts.first() == QLatin1String("refill"))
            fixture.Page()->FillSolutionList(1);
    }
    QCOMPARE(fixture.ButtonStates(), states);
    // The global is compared too, because the buttons alone do not tell one mark from two.
    QCOMPARE(g_nCheckedSolutions, checked);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
}

void TestReportPage::checkedLinesGiveNumberedRows()
{
    ReportPageFixture fixture;
    QCOMPARE(fixture.Page()->m_solutionList->count(), 5);
    // A line reads servers x model, then CPUs X processor: here one server with two CPUs.
    QCOMPARE(fixture.Page()->m_solutionList->item(4)->text(), QStringLiteral("1xModel E 2XCPU E"));
    for (int row : {1, 3, 4})
        QVERIFY(fixture.Check(row));
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(RowsOf(fixture.Report()),
             (QStringList {"Solution 1: Model B CPU B", "Solution 2: Model D CPU D", "Solution 3: Model E CPU E"}));
    // A fresh report counts as unsaved, and this is what makes the next generation ask.
    QCOMPARE(g_bReportSaved, 0);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportPage::saveAddsTheExtensionAndTheLogo()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    const QString out = fixture.Home().Path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    // The name has no extension; the file is expected as my.html.
    fixture.SaveDialogs().ExpectSave(out + QStringLiteral("/my"));
    QVERIFY(fixture.Press(Page::SaveId));

    QCOMPARE(Contents(out + QStringLiteral("/my.html")), fixture.Report());
    // Makes sure that the comparison above was not between two empty texts.
    QVERIFY(fixture.Report().contains(">Solution 1<"));
    QCOMPARE(Contents(out + QStringLiteral("/qv_logo.gif")),
             Contents(fixture.Home().WorkDir() + QStringLiteral("/qv_logo.gif")));
    // The list is sorted by name and includes hidden files, so a temporary file left over from the
    // save would break it.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
             (QStringList {QStringLiteral("my.answers.ini"), QStringLiteral("my.html"), QStringLiteral("qv_logo.gif")}));
    QCOMPARE(g_bReportSaved, 1);
    QCOMPARE(fixture.SaveDialogs().Requests().size(), 1);
    QCOMPARE(fixture.SaveDialogs().Requests().first().filter, QStringLiteral("HTML Files (*.html)"));
    QCOMPARE(fixture.SaveDialogs().Requests().first().defaultExtension, QStringLiteral("html"));
    // Saving leaves the buttons as they were after generating, so the same report can be saved
    // again.
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("0111"));

    // Saving again over the same name replaces both files.
    fixture.SaveDialogs().ExpectSave(out + QStringLiteral("/my.html"));
    QVERIFY(fixture.Press(Page::SaveId));
    QCOMPARE(Contents(out + QStringLiteral("/my.html")), fixture.Report());
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

// The logo and the answers go into the folder of the report, whatever its name.
void TestReportPage::saveIntoAFolderWhoseNameEndsInABlank()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    const QString out = fixture.Home().Path() + QStringLiteral("/Reports ");
    QVERIFY(QDir().mkpath(out));
    fixture.SaveDialogs().ExpectSave(out + QStringLiteral("/my.html"));
    QVERIFY(fixture.Press(Page::SaveId));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
             (QStringList {QStringLiteral("my.answers.ini"), QStringLiteral("my.html"), QStringLiteral("qv_logo.gif")}));
    // A path trimmed on its way would have ended up in a folder without the blank.
    QVERIFY(!QFileInfo::exists(fixture.Home().Path() + QStringLiteral("/Reports")));
    QCOMPARE(g_bReportSaved, 1);
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

// Pressing Save and cancelling the dialog must leave the flag, the report, the buttons and the
// working directory as they were.
void TestReportPage::cancelledSaveChangesNothing()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(2));
    QVERIFY(fixture.Press(Page::GenerateId));
    const QByteArray report = fixture.Report();
    fixture.SaveDialogs().ExpectCancel();
    QVERIFY(fixture.Press(Page::SaveId));
    // Still unsaved, so the next generation will ask.
    QCOMPARE(g_bReportSaved, 0);
    QCOMPARE(fixture.Report(), report);
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("0111"));
    QCOMPARE(QDir(fixture.Home().WorkDir()).entryList(QDir::Files).size(), 3);
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportPage::failedSaveIsAFileError()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    // Its folder does not exist and must not be made by the save.
    const QString target = fixture.Home().Path() + QStringLiteral("/missing/my.html");
    fixture.SaveDialogs().ExpectSave(target);
    // The expected text is built with FileError from the same path and ENOENT, so the test does
    // not repeat the wording. It is scripted before the press, because the box comes up during it.
    fixture.Boxes().Expect(FileError(target, ENOENT).Text());
    QVERIFY(fixture.Press(Page::SaveId));
    QCOMPARE(g_bReportSaved, 0);
    QVERIFY(!QFileInfo::exists(fixture.Home().Path() + QStringLiteral("/missing")));
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

// One session through all answers to the save question; each round builds on the one before.
// Generate is off after a report, so every round first checks one more line, and the reports grow
// from one row to five.
void TestReportPage::secondGenerationAsksOnce()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId)); // the first of the session asks nothing
    QVERIFY(fixture.Boxes().Shown().isEmpty());

    // No: generated at once, without a dialog.
    QVERIFY(fixture.Check(1));
    // The report from the first press was never saved, which is why the question comes now.
    fixture.Boxes().Expect(SaveQuestion, MessageResult::No, MessageButtons::YesNo);
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(RowsOf(fixture.Report()).size(), 2);
    QCOMPARE(fixture.Boxes().Shown().size(), 1);

    // Yes, then the dialog cancelled: the new report still comes.
    QVERIFY(fixture.Check(2));
    fixture.Boxes().Expect(SaveQuestion, MessageResult::Yes, MessageButtons::YesNo);
    fixture.SaveDialogs().ExpectCancel();
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(RowsOf(fixture.Report()).size(), 3);
    // Cancelling the dialog does not stop the generation, and the new report is again unsaved.
    QCOMPARE(g_bReportSaved, 0);

    // Yes and saved: the previous report is kept under its name, then replaced here.
    const QString saved = fixture.Home().Path() + QStringLiteral("/previous.html");
    // Read before the press, since generating replaces this file.
    const QByteArray previous = fixture.Report();
    QVERIFY(fixture.Check(3));
    fixture.Boxes().Expect(SaveQuestion, MessageResult::Yes, MessageButtons::YesNo);
    fixture.SaveDialogs().ExpectSave(saved);
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(Contents(saved), previous);
    QCOMPARE(RowsOf(fixture.Report()).size(), 4);
    // The report that was saved is the previous one; the flag speaks of the new one and is 0.
    QCOMPARE(g_bReportSaved, 0);

    // Saved since the last generation: nothing is asked.
    fixture.SaveDialogs().ExpectSave(saved);
    QVERIFY(fixture.Press(Page::SaveId));
    QVERIFY(fixture.Check(4));
    // Boxes from the earlier rounds are still in the list, so the test compares its size before
    // and after instead of expecting it to be empty.
    const qsizetype asked = fixture.Boxes().Shown().size();
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(fixture.Boxes().Shown().size(), asked);
    QCOMPARE(RowsOf(fixture.Report()).size(), 5);
    VERIFY_SAVE_DIALOGS(fixture.SaveDialogs());
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportPage::missingTemplateKeepsTheReport()
{
    ReportPageFixture fixture;
    QVERIFY(fixture.Check(0));
    QVERIFY(fixture.Press(Page::GenerateId));
    const QByteArray report = fixture.Report();
    // Removes the page's own copy of the template after a first report was made with it.
    QVERIFY(QFile::remove(fixture.Page()->m_strTemplatePath));
    QVERIFY(fixture.Check(1));
    // The order matters: the save question comes first, and only then does the generation find
    // that the template is gone.
    fixture.Boxes().Expect(SaveQuestion, MessageResult::No, MessageButtons::YesNo);
    fixture.Boxes().Expect(QStringLiteral("Unable to open report template file"));
    QVERIFY(fixture.Press(Page::GenerateId));
    QCOMPARE(fixture.Report(), report);
    // The new mark had already withdrawn the old report. The failed generation does not bring
    // Mail, View and Save back, but Generate stays on for another try.
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("1000"));
    QCOMPARE(g_bReportSaved, 0);
    VERIFY_MESSAGE_BOXES(fixture.Boxes());
}

void TestReportPage::incompleteWorkspaceIsSaidAtCreation()
{
    // The logo is missing: the page comes up, says so, and cannot generate.
    TestHome home;
    home.CopyShippedData({QStringLiteral("ReportTemp.htm"), QStringLiteral("PerfData.txt")});
    ResetSession();
    StartSession();
    g_pVendorInfo = new CVendorInfo({}, {}, {}, {}, {});
    // The boxes have to exist before Create(), because the missing logo is reported while the page
    // is being created.
    ScriptedMessageBoxes boxes;
    boxes.Expect(FileError(home.WorkDir() + QStringLiteral("/qv_logo.gif"), ENOENT).Text());
    QWidget parent;
    auto* page = new CSolutionListPage;
    // The parent owns the page from here on and deletes it at the end of the test.
    page->setParent(&parent);
    page->Create(&parent);
    VERIFY_MESSAGE_BOXES(boxes);
    QCOMPARE(g_tempFiles.size(), 2);

    // Users and server limit must be set before FillSolutionList(), which works out the lines from
    // them.
    g_pSizingInputs->SetDominoUsers(500);
    g_nMaxServerUsers = 1500;
    g_bConfiguratorCheck = 0;
    page->FillSolutionList(1);
    QVERIFY(page->m_solutionList->count() > 0);
    page->m_solutionList->item(0)->setCheckState(Qt::Checked);
    // The button follows the marks alone; that the workspace is incomplete comes out only on the
    // press, as the box scripted next.
    QVERIFY(page->m_btnGenerate->isEnabled());
    boxes.Expect(QStringLiteral("Unable to open report template file"));
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(page->m_strReportPath));
    // Nothing was generated, so there is no unsaved report to ask about.
    QCOMPARE(g_bReportSaved, 1);
    VERIFY_MESSAGE_BOXES(boxes);
    ReportWorkspace::Remove();
    ResetSession();
}

void TestReportPage::workingDirectoryWhoseNameIsNotUtf8()
{
    // A folder named in Latin-1 with a whole set of its own: the page copies
    // its template and logo, and the sizing reads its performance data.
    TestHome home;
    const Latin1WorkDir dir(home.WorkDir(), "300,Orvane Mini 300,Pentium 200MHz,1,1,1,MT|MR\n");
    // If the directory was not entered, the test would go on in an ordinary one and prove nothing,
    // so it ends here.
    QVERIFY(dir.IsEntered());
    ResetSession();
    StartSession();
    g_pVendorInfo = new CVendorInfo({}, {}, {}, {}, {});
    ScriptedMessageBoxes boxes;
    QWidget parent;
    auto* page = new CSolutionListPage;
    page->setParent(&parent);
    page->Create(&parent);

    // One server takes 300 users at most, so 500 users need two (2 x 300 = 600), and the only line
    // of the list starts with 2x.
    g_pSizingInputs->SetDominoUsers(500);
    g_nMaxServerUsers = 300;
    g_bConfiguratorCheck = 0;
    page->FillSolutionList(1);
    VERIFY_MESSAGE_BOXES(boxes);
    // The single line comes from the one entry written into this folder, which shows that the data
    // was read from there.
    QCOMPARE(page->m_solutionList->count(), 1);
    QCOMPARE(page->m_solutionList->item(0)->text(), QStringLiteral("2xOrvane Mini 300 1XPentium 200MHz"));
    page->m_solutionList->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    VERIFY_MESSAGE_BOXES(boxes);
    // The model's name in the report shows that the template copied from this folder was found and
    // filled.
    QVERIFY(TestHome::ReadFile(page->m_strReportPath).contains("Orvane Mini 300"));
    ReportWorkspace::Remove();
    ResetSession();
}

SIZER_TEST_CLASS(TestReportPage)
#include "TestReportPage.moc"
