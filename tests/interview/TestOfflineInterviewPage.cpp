/*
 * Types into the three number fields of the offline wizard page and checks when Next becomes
 * available, what reaches the shared totals and how bad input is reported. init brings the wizard
 * to the page, and the tests then read the results from the page's members, the Next button and
 * g_pTotals. A message that a test provokes has to be announced with m_boxes->Expect before the
 * input that brings it up.
 */
#include "MessageTexts.h"
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "postoffice/CPostOfficeTotals.h"
#include "interview/ui/CDominoInstallPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "wizard/WizardPages.h"
#include "postoffice/PostOfficeGlobals.h"

#include <QLineEdit>
#include <QTest>

using MessageTexts::NotAnInteger;

class TestOfflineInterviewPage : public WizardTestCase {
    Q_OBJECT
private slots:
    void init();

    void nextFollowsTheThreeTotals_data();
    void nextFollowsTheThreeTotals();
    void zeroDisablesNextAtOnce();
    void nextStoresTheTotals();
    void valueAboveTheRangeIsReported_data();
    void valueAboveTheRangeIsReported();
    void emptyFieldIsReportedAndLeavesTheMember();
    void readingStopsAtTheFirstFailingField();

private:
    QLineEdit* Field(int id) const { return m_page->ControlAs<QLineEdit>(id); }
    bool NextEnabled() const { return m_wizard->Wizard()->NextButton()->isEnabled(); }

    COfflineInterviewPage* m_page = nullptr;
};

void TestOfflineInterviewPage::init()
{
    // Qt Test looks init up by name and calls this one, so the base set-up runs only because it is
    // called here, ahead of the first use of m_wizard.
    WizardTestCase::init();
    m_wizard->ChooseMethod(false);
    m_page = m_wizard->Page<COfflineInterviewPage>(WizardPage::Offline);
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
}

void TestOfflineInterviewPage::nextFollowsTheThreeTotals_data()
{
    QTest::addColumn<QList<int>>("order");
    const int p = COfflineInterviewPage::PostOfficesId;
    const int s = COfflineInterviewPage::StorageId;
    const int u = COfflineInterviewPage::UsersId;
    // Each field is typed first in one of the rows, so Next is checked with any one of the three
    // filled alone.
    QTest::newRow("post offices, storage, users") << QList<int>{p, s, u};
    QTest::newRow("users, storage, post offices") << QList<int>{u, s, p};
    QTest::newRow("storage, post offices, users") << QList<int>{s, p, u};
}

void TestOfflineInterviewPage::nextFollowsTheThreeTotals()
{
    QFETCH(QList<int>, order);
    const QHash<int, QString> values{{COfflineInterviewPage::PostOfficesId, QStringLiteral("3")},
                                     {COfflineInterviewPage::StorageId, QStringLiteral("2048")},
                                     {COfflineInterviewPage::UsersId, QStringLiteral("150")}};
    QVERIFY(!NextEnabled());
    TypeOver(Field(order.at(0)), values.value(order.at(0)));
    QVERIFY(!NextEnabled());
    TypeOver(Field(order.at(1)), values.value(order.at(1)));
    QVERIFY(!NextEnabled());
    TypeOver(Field(order.at(2)), values.value(order.at(2)));
    QVERIFY(NextEnabled());
    QVERIFY(m_page->IsComplete());
}

void TestOfflineInterviewPage::zeroDisablesNextAtOnce()
{
    TypeOver(Field(COfflineInterviewPage::PostOfficesId), QStringLiteral("3"));
    TypeOver(Field(COfflineInterviewPage::StorageId), QStringLiteral("2048"));
    TypeOver(Field(COfflineInterviewPage::UsersId), QStringLiteral("150"));
    QVERIFY(NextEnabled());
    TypeOver(Field(COfflineInterviewPage::StorageId), QStringLiteral("0"));
    QVERIFY(!NextEnabled());
    TypeOver(Field(COfflineInterviewPage::UsersId), QStringLiteral("0"));
    // Storage is good again, but users is still 0, so Next has to stay off until the 7 arrives.
    TypeOver(Field(COfflineInterviewPage::StorageId), QStringLiteral("9"));
    QVERIFY(!NextEnabled());
    TypeOver(Field(COfflineInterviewPage::UsersId), QStringLiteral("7"));
    QVERIFY(NextEnabled());
}

void TestOfflineInterviewPage::nextStoresTheTotals()
{
    m_wizard->OfflineToDomino(3, 2048, 150);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(g_pTotals->m_nUsers, 150);
    QCOMPARE(g_pTotals->m_fStorageMB, 2048.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 3);
    auto* domino = m_wizard->Page<CDominoInstallPage>(WizardPage::Domino);
    QCOMPARE(domino->ControlAs<QLineEdit>(CDominoInstallPage::UsersId)->text(), QStringLiteral("150"));
}

void TestOfflineInterviewPage::valueAboveTheRangeIsReported_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("post offices 10,001") << int(COfflineInterviewPage::PostOfficesId) << QStringLiteral("10001")
                                         << MessageTexts::IntegerBetween(0, 10000);
    QTest::newRow("storage 100,001") << int(COfflineInterviewPage::StorageId) << QStringLiteral("100001")
                                     << MessageTexts::IntegerBetween(0, 100000);
    QTest::newRow("users 10,001") << int(COfflineInterviewPage::UsersId) << QStringLiteral("10001")
                                  << MessageTexts::IntegerBetween(0, 10000);
}

void TestOfflineInterviewPage::valueAboveTheRangeIsReported()
{
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // One expected message is enough however the text gets in: 1, 10, 100 and 1000 are all in
    // range on the way to 10001, and only the full number is not.
    m_boxes->Expect(message);
    TypeOver(Field(id), value);
    QVERIFY2(m_boxes->Problems().isEmpty(), qPrintable(m_boxes->Problems()));
    // The value is stored before its range is checked.
    const int stored = id == COfflineInterviewPage::PostOfficesId ? m_page->m_nPostOffices
        : id == COfflineInterviewPage::StorageId                  ? m_page->m_nStorageMB
                                                                  : m_page->m_nUsers;
    QCOMPARE(stored, value.toInt());
    QCOMPARE(QApplication::focusWidget(), Field(id));
    QCOMPARE(Field(id)->selectedText(), value);

    // The frame does not leave a page whose fields do not read cleanly, and
    // the Domino install page is not loaded on the way (its users message,
    // about a page the user never reached, does not come).
    m_boxes->Expect(message);
    // With just one field filled the page would keep Next disabled. It is switched on by hand so
    // that the refusal comes from reading the fields and not from a disabled button.
    m_wizard->Wizard()->EnableNext(1);
    m_wizard->Next();
    QCOMPARE(m_wizard->Current(), WizardPage::Offline);
}

void TestOfflineInterviewPage::emptyFieldIsReportedAndLeavesTheMember()
{
    TypeOver(Field(COfflineInterviewPage::StorageId), QStringLiteral("64"));
    m_boxes->Expect(NotAnInteger);
    // Selecting everything first empties the field in a single change, so one message comes.
    // Deleting 64 digit by digit would pass through 6 on the way.
    Field(COfflineInterviewPage::StorageId)->selectAll();
    QTest::keyClick(Field(COfflineInterviewPage::StorageId), Qt::Key_Backspace);
    // Empty text gives no number to store, so the earlier 64 and its valid flag stay, whereas a
    // number above the range does reach the member.
    QCOMPARE(m_page->m_nStorageMB, 64);
    QVERIFY(m_page->m_bStorageValid);
}

void TestOfflineInterviewPage::readingStopsAtTheFirstFailingField()
{
    // Post offices and users share the range 0 to 10000 and so the same message text. The message
    // cannot tell which field failed; the focus check at the end does.
    const QString range = MessageTexts::IntegerBetween(0, 10000);
    m_boxes->Expect(range);
    TypeOver(Field(COfflineInterviewPage::PostOfficesId), QStringLiteral("10001"));
    // Every change reads all fields in order; the post office count fails
    // first, so the users typed later never reach the member.
    m_boxes->Expect(range);
    // setText changes the field without moving the focus, so the focus checked below is not
    // disturbed by the input itself.
    Field(COfflineInterviewPage::UsersId)->setText(QStringLiteral("5"));
    QCOMPARE(m_page->m_nUsers, 0);
    QCOMPARE(QApplication::focusWidget(), Field(COfflineInterviewPage::PostOfficesId));
}

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would not be compiled in.
SIZER_TEST_CLASS(TestOfflineInterviewPage)
#include "TestOfflineInterviewPage.moc"
