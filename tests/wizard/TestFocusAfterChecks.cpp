/*
 * Checks where the keyboard focus goes when a page refuses a value: to the refused field, so that
 * typing on corrects it. The first two tests take the real wizard along the offline road to the
 * Domino page, enter a bad value, try to go on, and then type the correction into whatever has the
 * focus. The third builds a small frame with a two-field page and reads the fields before that
 * page is shown. An expected message box is scripted just before the action that raises it.
 */
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "WizardFixture.h"
#include "interview/ui/CDominoInstallPage.h"
#include "platform/ui/DataExchange.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"
#include "wizard/ui/CWizardDlg.h"
#include "wizard/ui/CWizardPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

const QString MailboxMessage = QStringLiteral("Please enter an integer between 2 and 100 for Mailbox Size");

// A page of two number fields, read in order, the second one in 0..9.
class TwoFieldPage : public CWizardPage {
public:
    static constexpr int FirstId = 1001;
    static constexpr int SecondId = 1002;

    TwoFieldPage()
        : CWizardPage({900, 100, 60, QStringLiteral("Two fields"),
                       {{ControlKind::Edit, FirstId, 10, 10, 40, 12, {}},
                        {ControlKind::Edit, SecondId, 10, 30, 40, 12, {}}}})
    {
    }

    int m_nFirst = 0;
    int m_nSecond = 0;

protected:
    // Both start values are valid, so a read fails only after the test has put in another value.
    void OnInitDialog() override
    {
        ControlAs<QLineEdit>(FirstId)->setText(QStringLiteral("1"));
        ControlAs<QLineEdit>(SecondId)->setText(QStringLiteral("2"));
    }
    // The order of the calls is the order of the checks. With 12 in the second field, the first
    // reads well and the second is refused by its range.
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Int(ControlAs<QLineEdit>(FirstId), m_nFirst);
        dx.Int(ControlAs<QLineEdit>(SecondId), m_nSecond, 0, 9);
    }
};

}

class TestFocusAfterChecks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedMailboxSizeTakesTheCorrection_data();
    void refusedMailboxSizeTakesTheCorrection();
    void fieldThatFailsKeepsTheFocus_data();
    void fieldThatFailsKeepsTheFocus();
    void pageShownAfterAFailedReadFocusesThatField();

private:
    QLineEdit* Field(int id) const { return m_wizard->Wizard()->Page(WizardPage::Domino)->ControlAs<QLineEdit>(id); }

    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<WizardFixture> m_wizard;
};

// The script has to be in place before Start(), as start-up can already show a box.
void TestFocusAfterChecks::init()
{
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    m_wizard = std::make_unique<WizardFixture>();
    m_wizard->Start();
}

void TestFocusAfterChecks::cleanup()
{
    // Shut down first, so that a box shown on the way out still meets the script.
    m_wizard.reset();
    VERIFY_MESSAGE_BOXES(*m_boxes);
    m_boxes.reset();
}

void TestFocusAfterChecks::refusedMailboxSizeTakesTheCorrection_data()
{
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<bool>("enterKey");
    // 1 and 101 lie just outside the range of 2 to 100; 0 and 150 lie further out.
    QTest::newRow("1, Next clicked") << QStringLiteral("1") << false;
    QTest::newRow("101, Next clicked") << QStringLiteral("101") << false;
    QTest::newRow("150, Enter in the users field") << QStringLiteral("150") << true;
    QTest::newRow("0, Enter in the users field") << QStringLiteral("0") << true;
}

void TestFocusAfterChecks::refusedMailboxSizeTakesTheCorrection()
{
    QFETCH(QString, mailbox);
    QFETCH(bool, enterKey);
    m_wizard->OfflineToDomino(2, 100, 50);
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QLineEdit* users = Field(CDominoInstallPage::UsersId);
    QLineEdit* size = Field(CDominoInstallPage::MailboxId);
    // No box is expected yet: the range of the mailbox size is checked when the user asks to go
    // on, not at the keystroke.
    TypeOver(size, mailbox);

    m_boxes->Expect(MailboxMessage);
    if (enterKey) {
        // The focus starts in the users field, so finding it in the mailbox size shows that the
        // refusal moved it.
        users->setFocus();
        QTest::keyClick(users, Qt::Key_Return);
    } else {
        QVERIFY(m_wizard->Next());
    }
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(QApplication::focusWidget(), size);
    // The whole text has to be selected, or the keys below would add to it: 150 would become
    // 15040.
    QCOMPARE(size->selectedText(), mailbox);

    // What the user types next replaces the mailbox size and leaves the users alone.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
    QCOMPARE(size->text(), QStringLiteral("40"));
    QCOMPARE(users->text(), QStringLiteral("50"));
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 50);
    // The inputs hold the new number before Next is clicked.
    QCOMPARE(g_pSizingInputs->m_nStoragePerUser, 40);
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Availability);
}

void TestFocusAfterChecks::fieldThatFailsKeepsTheFocus_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("correction");
    // 7, 70 and 700 are within 0 to 6000, so typing 7000 brings one message, at the last key.
    QTest::newRow("additional storage above 6,000")
        << CDominoInstallPage::AdditionalId << QStringLiteral("7000")
        << QStringLiteral("Please enter an integer between 0 and 6000.") << QStringLiteral("60");
    QTest::newRow("users not a number") << CDominoInstallPage::UsersId << QStringLiteral("x")
                                        << QStringLiteral("Please enter an integer.") << QStringLiteral("70");
    QTest::newRow("mailbox size not a number") << CDominoInstallPage::MailboxId << QStringLiteral("x")
                                               << QStringLiteral("Please enter an integer.") << QStringLiteral("20");
}

void TestFocusAfterChecks::fieldThatFailsKeepsTheFocus()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, correction);
    m_wizard->OfflineToDomino(2, 100, 50);
    QLineEdit* field = Field(id);
    // The message comes at the keystroke and again when Next reads the fields.
    m_boxes->Expect(message);
    TypeOver(field, typed);
    m_boxes->Expect(message);
    // True says that the button could be clicked; the page checked next says that the wizard
    // stayed.
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    QCOMPARE(QApplication::focusWidget(), field);

    // Nothing is selected here first, so the text matches only if the refused one was left
    // selected.
    QTest::keyClicks(QApplication::focusWidget(), correction);
    QCOMPARE(field->text(), correction);
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Availability);
}

void TestFocusAfterChecks::pageShownAfterAFailedReadFocusesThatField()
{
    CWizardDlg frame;
    CWizardPage first(DialogTemplate{901, 100, 60, QStringLiteral("First"), {}});
    TwoFieldPage second;
    frame.AddPage(first.Template().caption, &first, 901);
    frame.AddPage(second.Template().caption, &second, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    // The page's fields were read while it was hidden, and the second failed.
    QCOMPARE(frame.Page(1), &second);
    second.ControlAs<QLineEdit>(TwoFieldPage::SecondId)->setText(QStringLiteral("12"));
    m_boxes->Expect(QStringLiteral("Please enter an integer between 0 and 9."));
    QVERIFY(!second.ReadFields());
    QVERIFY(frame.ShowPage(1));
    QCOMPARE(QApplication::focusWidget(), second.Control(TwoFieldPage::SecondId));

    // Once the fields read cleanly, arriving again starts at the first field.
    second.ControlAs<QLineEdit>(TwoFieldPage::SecondId)->setText(QStringLiteral("3"));
    // Away and back, so that the page is shown anew and does not just stay current.
    QVERIFY(frame.ShowPage(0));
    QVERIFY(frame.ShowPage(1));
    QCOMPARE(QApplication::focusWidget(), second.Control(TwoFieldPage::FirstId));
    // The pages are declared after the frame and go out of scope before it, so this is called
    // while both still exist.
    frame.DestroyPages();
}

SIZER_TEST_CLASS(TestFocusAfterChecks)
#include "TestFocusAfterChecks.moc"
