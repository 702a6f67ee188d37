/*
 * Walks the wizard to its Domino page and checks what the page computes from its fields, what it
 * stores in g_pSizingInputs and when it lets the user go on. The pages before it supply the number
 * of users, while the mailbox size and additional storage are entered on the page itself. Typing
 * in a field updates the stored inputs at once, so the tests read them without pressing Next. A
 * message box has to be announced to m_boxes before the action that raises it.
 */
#include "MessageTexts.h"
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "interview/ui/CDominoInstallPage.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "sizing/CSizingInputs.h"
#include "wizard/WizardPages.h"
#include "sizing/SizingGlobals.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {
const QString UsersRange = MessageTexts::IntegerBetween(1, 10000);
using MessageTexts::MailboxSize;
}

class TestDominoInstallPage : public WizardTestCase {
    Q_OBJECT
private slots:
    void totalAndMemoryFollowTheFields();
    void memoryEstimate_data();
    void memoryEstimate();
    void noUsersArrivingIsReportedAtLoad();
    void clearingTheUsersIsReported();
    void mailboxSizeDecidesWhetherNextGoesOn_data();
    void mailboxSizeDecidesWhetherNextGoesOn();
    void backKeepsTheValuesNextReloadsThem();

private:
    // Looks the control up on each call and needs the wizard to have been created.
    QLineEdit* Field(int id) const { return m_wizard->Wizard()->Page(WizardPage::Domino)->ControlAs<QLineEdit>(id); }
    CDominoInstallPage* Page() const { return m_wizard->Page<CDominoInstallPage>(WizardPage::Domino); }

};

void TestDominoInstallPage::totalAndMemoryFollowTheFields()
{
    // The second argument enters the total as megabytes and the third arrives as the number of
    // users.
    m_wizard->OfflineToDomino(2, 1024, 500);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(Field(CDominoInstallPage::UsersId)->text(), QStringLiteral("500"));
    QCOMPARE(Field(CDominoInstallPage::MailboxId)->text(), QStringLiteral("30"));
    QCOMPARE(Field(CDominoInstallPage::AdditionalId)->text(), QStringLiteral("0"));
    // 500 users at 30 MB are 15000 MB or 14.6484375 GB. With 1024 MB or 1 GB from the offline page
    // and a fixed 0.317 this makes 15.9654375, shown with four decimals.
    QCOMPARE(Field(CDominoInstallPage::TotalId)->text(), QStringLiteral("15.9654"));
    // The total is only derived from the other fields, so it cannot be typed into.
    QVERIFY(!Field(CDominoInstallPage::TotalId)->isEnabled());
    QCOMPARE(g_pSizingInputs->m_dTotalStorage, 15.9654375);
    // 88 plus half the users: 88 + 250.
    QCOMPARE(g_pSizingInputs->m_nMemoryMB, 338);
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 500);
    QCOMPARE(g_pSizingInputs->m_nStoragePerUser, 30);
    QCOMPARE(g_pSizingInputs->m_nAdditionalStorage, 0);
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);

    // Every keystroke recomputes: 10 GB more.
    g_pSizingInputs->m_bChanged = 0;
    TypeOver(Field(CDominoInstallPage::AdditionalId), QStringLiteral("10"));
    QCOMPARE(Field(CDominoInstallPage::TotalId)->text(), QStringLiteral("25.9654"));
    QCOMPARE(g_pSizingInputs->m_nAdditionalStorage, 10);
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);
}

void TestDominoInstallPage::memoryEstimate_data()
{
    QTest::addColumn<QString>("users");
    QTest::addColumn<int>("memory");
    // Half the users is rounded down: one user adds nothing to the 88, and 501 users add 250, as
    // 500 do. The last row is the upper end of the valid range, 88 + 5000.
    QTest::newRow("1 user") << QStringLiteral("1") << 88;
    QTest::newRow("501 users") << QStringLiteral("501") << 338;
    QTest::newRow("10,000 users") << QStringLiteral("10000") << 5088;
}

void TestDominoInstallPage::memoryEstimate()
{
    QFETCH(QString, users);
    QFETCH(int, memory);
    // Arrives with 40 users, which each row then overwrites.
    m_wizard->OfflineToDomino(1, 100, 40);
    TypeOver(Field(CDominoInstallPage::UsersId), users);
    QCOMPARE(g_pSizingInputs->m_nMemoryMB, memory);
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, users.toInt());
}

void TestDominoInstallPage::noUsersArrivingIsReportedAtLoad()
{
    // Auto detect with a selected post office that has no users.
    m_wizard->ChooseMethod(true);
    auto* autoDetect = m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect);
    // Has to be selected before AfterLogin(), which puts the selected post offices into the page's
    // list.
    g_pPostOffices->AddSelected(std::make_unique<CPostOffice>(QStringLiteral("po/empty"), QStringLiteral("EMPTY"), 0,
                                                              0.0f, 1));
    autoDetect->AfterLogin();
    QCOMPARE(autoDetect->m_selectedList->count(), 1);
    m_wizard->Wizard()->EnableNext(1);
    m_boxes->Expect(UsersRange);
    // The message comes while the page is being loaded, yet the page is still entered and shows
    // the 0.
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(Field(CDominoInstallPage::UsersId)->text(), QStringLiteral("0"));
    // The same text is expected again below, so the first message is settled here. Otherwise one
    // of the two could stand in for the other.
    QVERIFY2(m_boxes->Problems().isEmpty(), qPrintable(m_boxes->Problems()));

    // The page cannot be left until a valid count is typed.
    m_boxes->Expect(UsersRange);
    // Next() returns true even though the page is not left, so only the current page tells whether
    // the wizard moved on.
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    TypeOver(Field(CDominoInstallPage::UsersId), QStringLiteral("25"));
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Availability);
}

void TestDominoInstallPage::clearingTheUsersIsReported()
{
    m_wizard->OfflineToDomino(1, 100, 40);
    m_boxes->Expect(MessageTexts::NotAnInteger);
    Field(CDominoInstallPage::UsersId)->selectAll();
    QTest::keyClick(Field(CDominoInstallPage::UsersId), Qt::Key_Delete);
    // An empty field is no number, so the page keeps the last valid count.
    QCOMPARE(Page()->m_nUsers, 40);
}

void TestDominoInstallPage::mailboxSizeDecidesWhetherNextGoesOn_data()
{
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<bool>("accepted");
    // The rows sit on both sides of the limits: 2 to 100 is accepted, 1 and 101 are not.
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("2") << QStringLiteral("2") << true;
    QTest::newRow("100") << QStringLiteral("100") << true;
    QTest::newRow("101") << QStringLiteral("101") << false;
    QTest::newRow("150") << QStringLiteral("150") << false;
}

void TestDominoInstallPage::mailboxSizeDecidesWhetherNextGoesOn()
{
    QFETCH(QString, mailbox);
    QFETCH(bool, accepted);
    // With 1024 users the mailbox size in MB equals the total mailbox storage in GB, which keeps
    // the expected value simple. For a size of 2 it is 2 + 0.0009765625 + 0.317, shown as 2.3180.
    m_wizard->OfflineToDomino(1, 1, 1024);
    TypeOver(Field(CDominoInstallPage::MailboxId), mailbox);
    // The page itself takes any size: it is stored and counted.
    QCOMPARE(g_pSizingInputs->m_nStoragePerUser, mailbox.toInt());
    QCOMPARE(Field(CDominoInstallPage::TotalId)->text(),
             QString::asprintf("%.4f", mailbox.toInt() + 1 / 1024.0 + 0.317));
    // A size out of range is refused only on Next, and then the Domino page stays.
    if (!accepted)
        m_boxes->Expect(MailboxSize);
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), accepted ? WizardPage::Availability : WizardPage::Domino);
}

void TestDominoInstallPage::backKeepsTheValuesNextReloadsThem()
{
    m_wizard->OfflineToDomino(1, 100, 500);
    TypeOver(Field(CDominoInstallPage::UsersId), QStringLiteral("700"));
    TypeOver(Field(CDominoInstallPage::MailboxId), QStringLiteral("50"));
    QVERIFY(m_wizard->Next());
    // Coming back from the page after it, the Domino page still shows what was typed.
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(Field(CDominoInstallPage::UsersId)->text(), QStringLiteral("700"));
    QCOMPARE(Field(CDominoInstallPage::MailboxId)->text(), QStringLiteral("50"));

    // One page further back the offline figures are in charge again. Going on from there replaces
    // the typed 700 users by 500, but the mailbox size has no source on that page and stays at 50.
    QVERIFY(m_wizard->Back());
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
    QVERIFY(m_wizard->Next());
    QCOMPARE(Field(CDominoInstallPage::UsersId)->text(), QStringLiteral("500"));
    QCOMPARE(Field(CDominoInstallPage::MailboxId)->text(), QStringLiteral("50"));
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 500);
    // Computed from the reloaded 500 users, 88 + 250. The 700 typed before would give 438.
    QCOMPARE(g_pSizingInputs->m_nMemoryMB, 338);
}

SIZER_TEST_CLASS(TestDominoInstallPage)
#include "TestDominoInstallPage.moc"
