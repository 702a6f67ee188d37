/*
 * Drives the wizard frame with its buttons, with keys and with direct moves, and checks which page
 * is current, which buttons are enabled and what the pages leave in the session records. The
 * fixture m_wizard holds a running wizard, and the tests read the globals g_pTotals,
 * g_pPostOffices and g_pSizingInputs directly, since the pages share them. Walks to the solution
 * list go through NextWithoutComputation(), which keeps the sizing computation out of them. One
 * test drops the fixture and runs the application's own modal session instead.
 */
#include "RecordingHelp.h"
#include "ScopedService.h"
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "wizard/ui/CGradientTitle.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "session/CSizerApp.h"
#include "wizard/ui/CWizardPage.h"
#include "app/WizardShell.h"
#include "interview/ui/CInterviewMethodPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "platform/ui/UpDownControl.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "sizing/CSizingInputs.h"
#include "wizard/WizardPages.h"
#include "postoffice/PostOfficeGlobals.h"
#include "sizing/SizingGlobals.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// What the post office login dialog leaves behind after a successful read.
void SelectPostOffice(WizardFixture& wizard, int users, float storageMB)
{
    auto* page = wizard.Page<CAutoDetectPage>(WizardPage::AutoDetect);
    // Numbered from the length of the list, so the first call adds PO1 and a second one PO2.
    const QString name = QStringLiteral("PO%1").arg(page->m_selectedList->count() + 1);
    // The record takes over ownership of the post office. The record and the totals are filled
    // before AfterLogin() is called, which brings the page's list up to date with them.
    g_pPostOffices->AddSelected(std::make_unique<CPostOffice>(QStringLiteral("po/") + name, name, users, storageMB, 1));
    g_pTotals->m_nUsers += users;
    g_pTotals->m_fStorageMB += storageMB;
    g_pTotals->m_nPostOffices += 1;
    page->AfterLogin();
    QCOMPARE(page->m_selectedList->item(page->m_selectedList->count() - 1)->text(), name);
    // Next is enabled by hand, so that the caller can go on to the Domino page.
    wizard.Wizard()->EnableNext(1);
}

// Arriving at the solution list with no answer changed leaves the computation
// (and its configurator requests) out of these navigation tests.
bool NextWithoutComputation(WizardFixture& wizard)
{
    // Disk storage is the last page before the solution list, so the flag is cleared right before
    // the step that would start the computation.
    if (wizard.Current() == WizardPage::DiskStorage)
        g_pSizingInputs->m_bChanged = 0;
    return wizard.Next();
}

// The result begins with the page on which the walk starts, and the walk ends when Next() reports
// that it could not go on.
QList<int> NextUntilDisabled(WizardFixture& wizard)
{
    QList<int> visited{wizard.Current()};
    while (NextWithoutComputation(wizard))
        visited << wizard.Current();
    return visited;
}

// The counterpart of NextUntilDisabled(): it also lists its starting page first, and it stops at
// the page where Back is disabled.
QList<int> BackUntilDisabled(WizardFixture& wizard)
{
    QList<int> visited{wizard.Current()};
    while (wizard.Back())
        visited << wizard.Current();
    return visited;
}

}

class TestWizardFrame : public WizardTestCase {
    Q_OBJECT
private slots:
    void startsOnTheWelcomePage();
    void pagesAreMadeWhenFirstWanted();
    void everyPageSitsAtItsIndex_data();
    void everyPageSitsAtItsIndex();
    void nextSequenceFollowsTheMethod_data();
    void nextSequenceFollowsTheMethod();
    void backAndNextEnabledStates();
    void offlineThenAutoDetectSkipsTheOfflinePage();
    void autoDetectThenOfflineResetsTheOfflinePage();
    void offlineValuesSurviveAVisitToTheMethodPage();
    void helpOpensTheTopicOfThePage_data();
    void helpOpensTheTopicOfThePage();
    void keyboardDrivesTheFrame();
    void tabMovesThroughFieldsAndButtons();
    void typingAndEnterWalkTheOfflineRoad();
    void enterOnTheFocusedBackButtonGoesOn();
    void closeEndsTheModalRun();
    void nextOnTheLastPageEndsTheRun();
    void everyControlIsNamedAndEveryButtonHasAMnemonic();
};

void TestWizardFrame::startsOnTheWelcomePage()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QCOMPARE(frame->PageCount(), 9);
    QCOMPARE(m_wizard->Current(), WizardPage::Welcome);
    QCOMPARE(theApp.PageHelpContext(m_wizard->CurrentPageIndex()), 0x20095u);
    QVERIFY(frame->Page(WizardPage::Welcome)->isVisible());
    // Page() makes a page that does not exist yet, so this loop also shows that making a page does
    // not show it.
    for (int i = WizardPage::Method; i < WizardPage::Count; ++i)
        QVERIFY(!frame->Page(i)->isVisible());
    // The blank at the end of the title counts in the comparison.
    QCOMPARE(frame->windowTitle(), QStringLiteral("Orvane Tessaline Sizer for Migrating Lotus cc:Mail to Domino "));
    QCOMPARE(frame->TitleBand()->Text(), QStringLiteral("Tessaline Migration Sizer: cc:Mail to Domino"));
    QCOMPARE(frame->BackButton()->text(), QStringLiteral("<< &Back"));
    QCOMPARE(frame->NextButton()->text(), QStringLiteral("&Next >>"));
    QCOMPARE(frame->CloseButton()->text(), QStringLiteral("&Close"));
    QCOMPARE(frame->HelpButton()->text(), QStringLiteral("&Help"));
    // Being the default button is what lets Enter go forward.
    QVERIFY(frame->NextButton()->isDefault());
    // The session's post office record starts empty, beside the totals.
    QVERIFY(g_pPostOffices);
    QVERIFY(g_pPostOffices->Selected().isEmpty() && g_pPostOffices->Available().isEmpty());
    // Every page lies on the page area.
    const QRect area = frame->Control(CWizardDlg::PageAreaId)->geometry();
    for (int i = 0; i < WizardPage::Count; ++i)
        QCOMPARE(frame->Page(i)->geometry(), area);
    // 370 by 202 dialog units in the frame's font.
    const QFontMetricsF metrics(frame->font());
    // A horizontal dialog unit is a quarter of the average letter width, taken over the 52
    // letters, and a vertical one is an eighth of the font height. With letters 8 pixels wide on
    // average and a height of 16, the frame is 370 * 2 = 740 pixels wide and 202 * 2 = 404 high.
    const double unitX = metrics.horizontalAdvance(
                             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52 / 4;
    QCOMPARE(frame->width(), qRound(370 * unitX));
    QCOMPARE(frame->height(), qRound(202 * metrics.height() / 8));
}

void TestWizardFrame::pagesAreMadeWhenFirstWanted()
{
    CWizardDlg* frame = m_wizard->Wizard();
    // The check reads m_pages directly, because Page() would make the very page it asks about.
    const auto made = [frame] {
        QList<int> indexes;
        for (int i = 0; i < frame->PageCount(); ++i) {
            if (frame->m_pages.at(i)->IsCreated())
                indexes << i;
        }
        return indexes;
    };
    QCOMPARE(made(), QList<int>{WizardPage::Welcome});
    // The report workspace is ready all the same: the computation reads the
    // data directory that it records.
    QVERIFY(!g_strDataDir.isEmpty());
    QVERIFY(QFileInfo(ReportWorkspace::TemplatePath()).isFile());

    m_wizard->ChooseMethod(false);
    // The auto detect page lies on the other road and is passed over, so it is still not made.
    QCOMPARE(made(), (QList<int>{WizardPage::Welcome, WizardPage::Method, WizardPage::Offline}));
    // A page asked for is made then, in its place on the page area.
    CWizardPage* storage = frame->Page(WizardPage::DiskStorage);
    QVERIFY(storage->IsCreated());
    QCOMPARE(storage->parentWidget(), frame);
    QCOMPARE(storage->geometry(), frame->Control(CWizardDlg::PageAreaId)->geometry());
    // Asking for a page makes it but does not turn the wizard to it.
    QVERIFY(!storage->isVisible());
}

void TestWizardFrame::everyPageSitsAtItsIndex_data()
{
    using namespace WizardPage;
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<unsigned>("dialogId");
    QTest::addColumn<QString>("caption");
    // The int() casts and the u suffixes match the column types. Qt Test stops on a value whose
    // type differs from that of its column, except that it takes a plain string literal for a
    // QString.
    QTest::newRow("welcome") << int(Welcome) << "CWelcomePage" << 149u
                             << "Tessaline Migration Sizer: cc:Mail to Domino";
    QTest::newRow("interview method") << int(Method) << "CInterviewMethodPage" << 130u << "Select interview method";
    QTest::newRow("auto detect") << int(AutoDetect) << "CAutoDetectPage" << 137u
                                 << "Auto Detect Current cc:Mail Installation";
    QTest::newRow("offline interview") << int(Offline) << "COfflineInterviewPage" << 138u << "Offline Interview";
    QTest::newRow("domino install") << int(Domino) << "CDominoInstallPage" << 141u
                                    << "Domino Server Install Information";
    QTest::newRow("availability") << int(Availability) << "CAvailabilityPage" << 142u << "Availability Options";
    QTest::newRow("server preference") << int(ServerPreference) << "CServerPreferencePage" << 143u
                                       << "Server Preference";
    QTest::newRow("disk storage") << int(DiskStorage) << "CDiskStoragePage" << 148u << "Disk Storage";
    QTest::newRow("solution list") << int(SolutionList) << "CSolutionListPage" << 144u << "Solution List";
}

void TestWizardFrame::everyPageSitsAtItsIndex()
{
    QFETCH(int, index);
    QFETCH(QString, pageClass);
    QFETCH(unsigned, dialogId);
    QFETCH(QString, caption);
    CWizardDlg* frame = m_wizard->Wizard();
    // The meta-object gives the class of the page itself, not that of the base class through which
    // the frame hands it out.
    QCOMPARE(QString::fromLatin1(frame->Page(index)->metaObject()->className()), pageClass);
    QCOMPARE(frame->m_pageIds.at(index), dialogId);
    QCOMPARE(frame->m_captions.at(index), caption);
    // Before a method has been chosen no page is switched off, so both the auto detect and the
    // offline page are still enabled.
    QCOMPARE(frame->m_pageEnabled.at(index), 1u);
}

void TestWizardFrame::nextSequenceFollowsTheMethod_data()
{
    QTest::addColumn<bool>("autoDetect");
    QTest::addColumn<QList<int>>("forward");
    QTest::addColumn<QStringList>("captions");
    using namespace WizardPage;
    // The two roads differ in their first page alone, so that page's title is the one listed.
    QTest::newRow("auto detect") << true
                                 << QList<int>{AutoDetect, Domino, Availability, ServerPreference, DiskStorage,
                                               SolutionList}
                                 << QStringList{QStringLiteral("Auto Detect Current cc:Mail Installation")};
    QTest::newRow("offline interview") << false
                                       << QList<int>{Offline, Domino, Availability, ServerPreference, DiskStorage,
                                                     SolutionList}
                                       << QStringList{QStringLiteral("Offline Interview")};
}

void TestWizardFrame::nextSequenceFollowsTheMethod()
{
    QFETCH(bool, autoDetect);
    QFETCH(QList<int>, forward);
    QFETCH(QStringList, captions);

    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Method);
    QCOMPARE(m_wizard->Wizard()->TitleBand()->Text(), QStringLiteral("Select interview method"));
    m_wizard->ChooseMethod(autoDetect);
    QCOMPARE(m_wizard->Current(), forward.first());
    QCOMPARE(m_wizard->Wizard()->TitleBand()->Text(), captions.first());
    // Both first pages hold Next back until they have been answered. The branches below give each
    // the same 120 users and 512 MB.
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    if (autoDetect) {
        SelectPostOffice(*m_wizard, 120, 512.0f);
    } else {
        auto* offline = m_wizard->Wizard()->Page(WizardPage::Offline);
        TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::PostOfficesId), QStringLiteral("1"));
        TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::StorageId), QStringLiteral("512"));
        TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId), QStringLiteral("120"));
    }

    // The walk lists its starting page too, so it has to equal the whole forward list, first page
    // included.
    QCOMPARE(NextUntilDisabled(*m_wizard), forward);
    QCOMPARE(m_wizard->Wizard()->TitleBand()->Text(), QStringLiteral("Solution List"));
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    // The user count reaches the sizing inputs by either road.
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 120);

    QList<int> backward = forward;
    // For the offline road this gives the solution list, disk storage, server preference,
    // availability, Domino and the offline page, followed by the method and welcome pages.
    std::reverse(backward.begin(), backward.end());
    backward << WizardPage::Method << WizardPage::Welcome;
    QCOMPARE(BackUntilDisabled(*m_wizard), backward);
    // Next was disabled on the solution list and has to be usable again at the start.
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
}

void TestWizardFrame::backAndNextEnabledStates()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QVERIFY(!frame->BackButton()->isEnabled());
    QVERIFY(frame->NextButton()->isEnabled());
    QVERIFY(m_wizard->Next());
    QVERIFY(frame->BackButton()->isEnabled());
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::Welcome);
    QVERIFY(!frame->BackButton()->isEnabled());
    QVERIFY(frame->NextButton()->isEnabled());

    // Back from the solution list enables Next again.
    m_wizard->OfflineToDomino(1, 100, 10);
    // The condition does the work: each test of it takes one step, until Next is disabled on the
    // solution list.
    while (NextWithoutComputation(*m_wizard)) {
    }
    QCOMPARE(m_wizard->Current(), WizardPage::SolutionList);
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::DiskStorage);
    QVERIFY(frame->NextButton()->isEnabled());
}

// Changing from offline to auto detect takes the offline page out of the road in both directions
// and removes what it had added to the totals.
void TestWizardFrame::offlineThenAutoDetectSkipsTheOfflinePage()
{
    m_wizard->OfflineToDomino(3, 2048, 150);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    m_wizard->ChooseMethod(true);
    QCOMPARE(m_wizard->Current(), WizardPage::AutoDetect);
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    // The offline totals were taken back: the selection page starts from
    // nothing, so only the selected post office counts.
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 0);
    SelectPostOffice(*m_wizard, 40, 10.0f);
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    // If the offline totals were still counted, this would be 150 + 40 = 190.
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 40);
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::AutoDetect);
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::Method);
    // Next and Back pass over a page whose flag is 0, which is why Back went from the auto detect
    // page straight to the method page.
    QCOMPARE(m_wizard->Wizard()->m_pageEnabled.at(WizardPage::Offline), 0u);
    QCOMPARE(m_wizard->Wizard()->m_pageEnabled.at(WizardPage::AutoDetect), 1u);
}

// Going over to auto detect throws the offline answers away, so on the way back the page starts
// again from zeros and not from the totals entered before.
void TestWizardFrame::autoDetectThenOfflineResetsTheOfflinePage()
{
    m_wizard->OfflineToDomino(3, 2048, 150);
    m_wizard->ChooseMethod(true);
    QCOMPARE(m_wizard->Current(), WizardPage::AutoDetect);
    QVERIFY(m_wizard->Back());
    m_wizard->ChooseMethod(false);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    auto* offline = m_wizard->Page<COfflineInterviewPage>(WizardPage::Offline);
    for (int id : {COfflineInterviewPage::PostOfficesId, COfflineInterviewPage::StorageId,
                   COfflineInterviewPage::UsersId})
        QCOMPARE(offline->ControlAs<QLineEdit>(id)->text(), QStringLiteral("0"));
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 0);
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    // Zeros do not count as answers, which is why Next is disabled as well.
    QVERIFY(!offline->IsComplete());
}

// Choosing the same method again is not a change, so the totals stay. The fields are cleared just
// when the method really changes, as the test above shows.
void TestWizardFrame::offlineValuesSurviveAVisitToTheMethodPage()
{
    m_wizard->OfflineToDomino(3, 2048, 150);
    m_wizard->ChooseMethod(false);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    auto* offline = m_wizard->Page<COfflineInterviewPage>(WizardPage::Offline);
    QCOMPARE(offline->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId)->text(), QStringLiteral("150"));
    // The answers that were kept still make the page complete, so nothing has to be typed again.
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
}

void TestWizardFrame::helpOpensTheTopicOfThePage_data()
{
    QTest::addColumn<bool>("useF1");
    QTest::newRow("Help button") << false;
    QTest::newRow("F1 key") << true;
}

void TestWizardFrame::helpOpensTheTopicOfThePage()
{
    QFETCH(bool, useF1);
    // Records the help calls for as long as it lives, so it is made before help is first asked
    // for.
    RecordingHelp help;
    CWizardDlg* frame = m_wizard->Wizard();
    // The same three requests are made by the button or by F1, according to the row, and have to
    // give the same calls.
    const auto ask = [&] {
        if (useF1)
            QTest::keyClick(frame, Qt::Key_F1);
        else
            QTest::mouseClick(frame->HelpButton(), Qt::LeftButton);
    };
    // Key presses and focus checks need the window to be active first.
    QVERIFY(m_wizard->Activate());
    ask();
    m_wizard->Next();
    ask();
    m_wizard->ChooseMethod(false);
    ask();
    // The first two entries are equal because the method page uses the topic of the welcome page.
    QCOMPARE(help.calls, (QStringList{QStringLiteral("topic 20095 1"), QStringLiteral("topic 20095 1"),
                                      QStringLiteral("topic 2008a 1")}));
}

void TestWizardFrame::keyboardDrivesTheFrame()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QVERIFY(m_wizard->Activate());
    // Enter goes to the default button, which is Next.
    QTest::keyClick(frame, Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Method);
    // The arrow keys choose the method.
    auto* autoDetect = frame->Page(WizardPage::Method)->ControlAs<QRadioButton>(CInterviewMethodPage::AutoDetectId);
    autoDetect->setFocus();
    QTest::keyClick(autoDetect, Qt::Key_Down);
    // One arrow key both moves the focus and checks the other radio button, and the page passes
    // the choice on to the global at once.
    QCOMPARE(g_bAutoDetect, 0);
    QVERIFY(frame->Page(WizardPage::Method)->ControlAs<QRadioButton>(CInterviewMethodPage::OfflineId)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    // Enter does nothing while Next is disabled.
    auto* users = frame->Page(WizardPage::Offline)->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId);
    // The offline page has no answers yet, so Next is disabled while Enter is pressed in one of
    // its fields.
    users->setFocus();
    QTest::keyClick(users, Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    // Alt+B is Back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    // A mnemonic presses its button visibly, so the click comes a moment later.
    QTRY_COMPARE(m_wizard->Current(), WizardPage::Method);
    // Escape is Close.
    QTest::keyClick(frame, Qt::Key_Escape);
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->result(), int(QDialog::Rejected));
    // The pages have been detached from the frame when it ends, so deleting the frame does not
    // delete them through Qt's parent ownership.
    QVERIFY(frame->Page(WizardPage::Welcome)->parent() == nullptr);
}

void TestWizardFrame::tabMovesThroughFieldsAndButtons()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QVERIFY(m_wizard->Activate());
    m_wizard->OfflineToDomino(3, 2048, 150);
    // Back from the Domino page leads to the offline page with its answers kept, so Next is
    // enabled and can take part in the tab order.
    QVERIFY(m_wizard->Back());
    CWizardPage* offline = frame->Page(WizardPage::Offline);
    auto* first = offline->ControlAs<QLineEdit>(COfflineInterviewPage::PostOfficesId);
    first->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), offline->Control(COfflineInterviewPage::StorageId));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), offline->Control(COfflineInterviewPage::UsersId));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Which button comes next is left open. It just has to be a push button that belongs to the
    // frame and not to the page.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), frame);
}

void TestWizardFrame::typingAndEnterWalkTheOfflineRoad()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QVERIFY(m_wizard->Activate());
    QTest::keyClick(frame, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // offline interview
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);

    // No click needed: the focus is in the first field, even though Next was disabled.
    CWizardPage* offline = frame->Page(WizardPage::Offline);
    QCOMPARE(QApplication::focusWidget(), offline->Control(COfflineInterviewPage::PostOfficesId));
    // Ctrl+A selects the old text so that typing replaces it, and Tab then moves on to the next
    // field. The third Tab leaves the page for the frame's buttons.
    for (const char* total : {"3", "2048", "150"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(total));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The focus now rests on a frame button; Enter still goes forward after Back.
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::Method);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    // The totals were kept across the visit to the method page, so a second Enter goes straight
    // on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    // On arrival the focus has to lie inside the page, not on the frame button that had it before.
    QVERIFY(frame->Page(WizardPage::Domino)->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 150);
}

void TestWizardFrame::enterOnTheFocusedBackButtonGoesOn()
{
    CWizardDlg* frame = m_wizard->Wizard();
    QVERIFY(m_wizard->Activate());
    m_wizard->OfflineToDomino(3, 2048, 150);
    frame->BackButton()->setFocus();
    // In a Qt dialog Enter usually presses the push button that has the focus. From the Domino
    // page that would lead back to the offline page, so arriving at the availability page shows
    // that Enter went to Next.
    QTest::keyClick(frame->BackButton(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), WizardPage::Availability);
    // Space still presses the button that has the focus.
    frame->BackButton()->setFocus();
    QTest::keyClick(frame->BackButton(), Qt::Key_Space);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
}

// Runs the real session from InitInstance() to ExitInstance(), with the frame made by WizardShell
// and not by the fixture.
void TestWizardFrame::closeEndsTheModalRun()
{
    // The fixture's wizard goes first, since InitInstance() sets up the same global records for a
    // wizard of its own.
    m_wizard.reset();
    TestHome home;
    home.CopyShippedData();
    WizardShell shell;
    // Declared after the shell it refers to, so the shell is taken out of use before it is
    // destroyed.
    const ScopedShell installed(&shell);
    QStringList seen;
    int modality = -1;
    // InitInstance() blocks while the wizard is open, so these steps are queued beforehand and run
    // from the modal event loop. The click on Close ends that loop; without it the test would
    // hang.
    QTimer::singleShot(0, [&] {
        CWizardDlg* frame = shell.Frame();
        seen << QString::number(shell.CurrentPageIndex());
        modality = int(frame->windowModality());
        QTest::mouseClick(frame->NextButton(), Qt::LeftButton);
        seen << QString::number(shell.CurrentPageIndex());
        QTest::mouseClick(frame->CloseButton(), Qt::LeftButton);
    });
    QCOMPARE(theApp.InitInstance(), false);
    QCOMPARE(seen, (QStringList{QString::number(WizardPage::Welcome), QString::number(WizardPage::Method)}));
    // The help window beside the wizard is not blocked by its modal run.
    QCOMPARE(modality, int(Qt::WindowModal));
    // The frame exists just for the length of the run. Afterwards the shell reports -1, the index
    // that stands for no current page.
    QVERIFY(!shell.Frame());
    QCOMPARE(shell.CurrentPageIndex(), -1);
    theApp.ExitInstance();
    // The post office record outlives the frame and is released by ExitInstance().
    QVERIFY(!g_pPostOffices);
}

void TestWizardFrame::nextOnTheLastPageEndsTheRun()
{
    CWizardDlg* frame = m_wizard->Wizard();
    m_wizard->OfflineToDomino(1, 100, 10);
    while (NextWithoutComputation(*m_wizard)) {
    }
    QCOMPARE(m_wizard->Current(), WizardPage::SolutionList);
    // Next is disabled on the solution list, so it is enabled by hand to show what a press does
    // there.
    frame->EnableNext(1);
    QVERIFY(m_wizard->Next());
    QVERIFY(!frame->isVisible());
    // Going past the last page accepts the dialog, while Escape in keyboardDrivesTheFrame()
    // rejects it.
    QCOMPARE(frame->result(), int(QDialog::Accepted));
    for (int i = 0; i < frame->PageCount(); ++i)
        QVERIFY(frame->Page(i)->parent() == nullptr);
}

void TestWizardFrame::everyControlIsNamedAndEveryButtonHasAMnemonic()
{
    CWizardDlg* frame = m_wizard->Wizard();
    // Asking for each page makes it. Otherwise the search below would find the controls of the
    // welcome page and the frame alone.
    for (int i = 0; i < frame->PageCount(); ++i)
        QVERIFY(frame->Page(i)->IsCreated());
    QList<QWidget*> widgets = frame->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        // Just the kinds of control that a user operates are looked at; labels, frames and other
        // plain widgets need no name here.
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QListWidget*>(widget) || qobject_cast<QComboBox*>(widget)
            || qobject_cast<UpDownControl*>(widget);
        // Qt gives internal child widgets, such as the line edit inside a spin box, object names
        // that begin with "qt_". They are parts of a control and are not named separately.
        if (!control || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // Buttons named by arrows alone (the post office move buttons) have no letter to underline.
        if (button && button->text().contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
            QVERIFY2(button->text().contains(QLatin1Char('&')), qPrintable(button->text()));
    }
}

SIZER_TEST_CLASS(TestWizardFrame)
#include "TestWizardFrame.moc"
