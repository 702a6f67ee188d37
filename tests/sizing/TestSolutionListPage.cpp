/*
 * Runs the solution list page against a data file written by each test and checks the list, the
 * four buttons and the global sizing state together. FillSolutionList is called with 1 to compute
 * the solutions anew and with 0 to keep what is there. Before a refill the tests put the page into
 * a used state, so that they can tell what was reset from what had been empty all along. Message
 * boxes are announced beforehand and answered by a script.
 */
#include "MessageTexts.h"
#include "ScriptedMessageBoxes.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "sizing/CSizingInputs.h"
#include "sizing/ui/CSolutionListPage.h"
#include "sizing/SizingGlobals.h"
#include "session/Session.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Four rows, of which three qualify for the 500 users set in init. The row with 100 stands between
// the others, so the list has to skip it and still keep the file's order.
const QByteArray ThreeRows = "1000,Model A,CPU X,2,0,2,AT|AR\n"
                             "1000,Model B,CPU Y,4,0,2,BT|BR\n"
                             "100,Too Small,CPU Z,1,0,1,ZT|ZR\n"
                             "1500,Model C,CPU Z,8,0,2,CT|CR\n";

}

class TestSolutionListPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refillGivesUncheckedLinesInSolutionOrder();
    void unchangedArrivalChangesNothing();
    void noQualifyingRowEmptiesListOnce();
    void missingDataFileEmptiesTheList();

private:
    void WriteData(const QByteArray& content) const;
    QStringList Lines() const;
    QList<Qt::CheckState> Marks() const;
    void EnableButtons();
    bool AnyButtonEnabled() const;

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<QWidget> m_parent;
    // Owned by m_parent through the Qt parent link, so it is valid from init until cleanup resets
    // m_parent.
    CSolutionListPage* m_page = nullptr;
};

void TestSolutionListPage::init()
{
    m_home = std::make_unique<TestHome>();
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    ResetSession();
    // Each test starts from fresh inputs with 500 users, the number that the expected server
    // counts are worked out from.
    g_pSizingInputs = new CSizingInputs(500, 0.0);
    g_nMaxServerUsers = 1500;
    g_bConfiguratorCheck = 0;
    // Creating the page copies the logo and the template into the report workspace.
    m_home->CopyShippedData({QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")});
    m_parent = std::make_unique<QWidget>();
    m_page = new CSolutionListPage;
    m_page->setParent(m_parent.get());
    m_page->Create(m_parent.get());
}

// The page goes first, while the session and the home directory it works with still exist. The
// message boxes go last and so are still there while everything else is taken down.
void TestSolutionListPage::cleanup()
{
    m_parent.reset();
    m_page = nullptr;
    ResetSession();
    m_home.reset();
    END_MESSAGE_BOXES(m_boxes);
}

// Has no effect on the page by itself; the next FillSolutionList that computes reads the new
// content.
void TestSolutionListPage::WriteData(const QByteArray& content) const
{
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), content);
}

QStringList TestSolutionListPage::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_page->m_solutionList->count(); ++i)
        lines << m_page->m_solutionList->item(i)->text();
    return lines;
}

// Entry i belongs to entry i of Lines, as both walk the same list widget.
QList<Qt::CheckState> TestSolutionListPage::Marks() const
{
    QList<Qt::CheckState> marks;
    for (int i = 0; i < m_page->m_solutionList->count(); ++i)
        marks << m_page->m_solutionList->item(i)->checkState();
    return marks;
}

// Called before a refill, so that a false from AnyButtonEnabled afterwards proves that the refill
// turned the buttons off.
void TestSolutionListPage::EnableButtons()
{
    for (QPushButton* button : {m_page->m_btnGenerate, m_page->m_btnMail, m_page->m_btnView, m_page->m_btnSave})
        button->setEnabled(true);
}

bool TestSolutionListPage::AnyButtonEnabled() const
{
    for (QPushButton* button : {m_page->m_btnGenerate, m_page->m_btnMail, m_page->m_btnView, m_page->m_btnSave})
        if (button->isEnabled())
            return true;
    return false;
}

void TestSolutionListPage::refillGivesUncheckedLinesInSolutionOrder()
{
    WriteData(ThreeRows);
    // The stray line, the enabled buttons and the count of 2 act as remains of earlier use; the
    // refill has to clear all three.
    m_page->m_solutionList->addItem(QStringLiteral("left over"));
    EnableButtons();
    g_nCheckedSolutions = 2;

    m_page->FillSolutionList(1);

    // Each line reads servers, "x", model, then CPUs, "X", processor. One server for 1000 or 1500
    // users is enough for 500.
    QCOMPARE(Lines(), (QStringList{"1xModel A 2XCPU X", "1xModel B 4XCPU Y", "1xModel C 8XCPU Z"}));
    QCOMPARE(Marks(), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    QVERIFY(m_page->m_solutionList->item(0)->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(g_pSizingInputs->m_solutions.m_nCount, 3);
    QVERIFY(!AnyButtonEnabled());
    QCOMPARE(g_nCheckedSolutions, 0);
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);

    // Several servers and a model name with a per cent sign stay as they are.
    g_pSizingInputs->SetDominoUsers(3500);
    // 3500 users at 1000 per server round up to 4 servers. The %1 and %2 in the names would be
    // replaced if the line were put together with chained QString::arg calls that insert the names
    // first.
    WriteData("1000,Big %1 Box,CPU %2,4,0,2,T|R\n");
    m_page->FillSolutionList(1);
    QCOMPARE(Lines(), QStringList{"4xBig %1 Box 4XCPU %2"});
}

void TestSolutionListPage::unchangedArrivalChangesNothing()
{
    WriteData(ThreeRows);
    m_page->FillSolutionList(1);
    // The tick, the count and the button are set by hand, since a refill would reset each of them
    // and so give itself away.
    m_page->m_solutionList->item(1)->setCheckState(Qt::Checked);
    g_nCheckedSolutions = 1;
    m_page->m_btnGenerate->setEnabled(true);
    const CSolution* block = g_pSizingInputs->m_solutions.m_pData.get();

    // Whatever the file says now, nothing is read again.
    WriteData("1000,Other,P,2,0,2,T|R\n");
    m_page->FillSolutionList(0);

    QCOMPARE(Lines(), (QStringList{"1xModel A 2XCPU X", "1xModel B 4XCPU Y", "1xModel C 8XCPU Z"}));
    QCOMPARE(Marks(), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    QCOMPARE(g_nCheckedSolutions, 1);
    QVERIFY(m_page->m_btnGenerate->isEnabled());
    QCOMPARE(g_pSizingInputs->m_solutions.m_nCount, 3);
    // The same address alone would not prove that nothing was computed, because the array keeps
    // its block on RemoveAll. The model name in slot 0 does, as a new computation would have put
    // "Other" there.
    QVERIFY(g_pSizingInputs->m_solutions.m_pData.get() == block);
    QCOMPARE(g_pSizingInputs->m_solutions.m_pData[0].m_strModel, QStringLiteral("Model A"));
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);
}

void TestSolutionListPage::noQualifyingRowEmptiesListOnce()
{
    WriteData(ThreeRows);
    m_page->FillSolutionList(1);
    EnableButtons();

    WriteData("100,Too Small,P,1,0,1,T|R\n");
    // Has to be announced before the call, because the box comes up while FillSolutionList runs.
    m_boxes->Expect(MessageTexts::NoConfiguration);
    m_page->FillSolutionList(1);
    QVERIFY(Lines().isEmpty());
    QVERIFY(!AnyButtonEnabled());
    QCOMPARE(g_pSizingInputs->m_solutions.m_nCount, 0);
    // The flag is cleared although nothing qualified. If it stayed set, the second arrival below
    // would compute again and show the message a second time.
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);

    // Arriving again without a change: no computation, no message.
    m_page->FillSolutionList(g_pSizingInputs->m_bChanged);
    QVERIFY(Lines().isEmpty());
    // One box for both calls together.
    QCOMPARE(m_boxes->Shown().size(), 1);
}

// The data file gone after a report was generated (the data directory
// removed or unmounted meanwhile): no line may stay for a solution that was
// not computed from the answers now given, nor the old report be viewed,
// mailed or saved as theirs.
void TestSolutionListPage::missingDataFileEmptiesTheList()
{
    WriteData(ThreeRows);
    m_page->FillSolutionList(1);
    m_page->m_solutionList->item(0)->setCheckState(Qt::Checked);
    EnableButtons();
    // The solutions in memory are still those of the first fill, so the next one has to drop them
    // although it cannot read any replacement.
    QFile::remove(m_home->WorkDir() + QStringLiteral("/PerfData.txt"));

    m_boxes->Expect(MessageTexts::UnableToOpenDataFile);
    m_page->FillSolutionList(1);
    QVERIFY(Lines().isEmpty());
    QVERIFY(!AnyButtonEnabled());
    QCOMPARE(g_nCheckedSolutions, 0);
    QCOMPARE(g_pSizingInputs->m_solutions.m_nCount, 0);
    // Failing to open the file also counts as having handled the change, just as when no row
    // qualifies.
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);
}

SIZER_TEST_CLASS(TestSolutionListPage)
#include "TestSolutionListPage.moc"
