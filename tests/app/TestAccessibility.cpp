/*
 * Checks the wizard through Qt's accessibility interfaces, the same ones a screen reader uses.
 * Each test takes the interface of a real control, reads its role, name, description or state, or
 * performs an action on it, and then compares the result with the widget and with what the wizard
 * does next. Pages come from the wizard that the base class provides or from the report page
 * fixture, while the two post office dialogs are made by the tests themselves.
 */
#include "ReportPageFixture.h"
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "interview/ui/CDominoInstallPage.h"
#include "interview/ui/CInterviewMethodPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "interview/ui/CServerPreferencePage.h"
#include "platform/ui/DialogBuilder.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "postoffice/ui/CPostOfficeInfoDlg.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "sizing/ui/CSolutionListPage.h"
#include "wizard/WizardPages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The interface belongs to Qt's accessibility cache, so callers must not delete it. It is null for
// a null widget, which Act checks for.
QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Runs an assistive tool's action, as a screen reader's user asks for it.
void Act(QAccessibleInterface* node, const QString& action)
{
    // A failed check returns from this helper only: the test is marked as failed, but its caller
    // goes on.
    QVERIFY(node);
    QVERIFY(node->actionInterface());
    // The control's name is the failure message, since many controls pass through here.
    QVERIFY2(node->actionInterface()->actionNames().contains(action), qPrintable(node->text(QAccessible::Name)));
    node->actionInterface()->doAction(action);
}

}

// What assistive tools see of the wizard and what their actions do: the same
// as the key or click that a user without them would use.
class TestAccessibility : public WizardTestCase {
    Q_OBJECT
private slots:
    // Qt Test pairs a _data slot with the test of the same name and runs the test once per row.
    void methodFollowsTheRadioState_data();
    void methodFollowsTheRadioState();
    void solutionLinesAreCheckBoxesThatToggle();
    void selectionListLinesToggleTheirSelection();
    void listsOfHiddenPagesAreNotShowing();
    void rangedEditsDescribeTheirRange_data();
    void rangedEditsDescribeTheirRange();
    void loginTakesTextSetByAnAssistiveTool();
    void informationWindowReadsCaptionThenValue();
};

void TestAccessibility::methodFollowsTheRadioState_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("next");
    // Choosing the offline interview makes Next skip the auto detect page: from page 1 it goes to
    // 3, not 2.
    QTest::newRow("offline interview") << true << int(WizardPage::Offline);
    QTest::newRow("auto detect again") << false << int(WizardPage::AutoDetect);
}

void TestAccessibility::methodFollowsTheRadioState()
{
    QFETCH(bool, offline);
    QFETCH(int, next);
    // Leaves the welcome page, so that the method page is the current one when Next is pressed
    // below.
    m_wizard->Next();
    CWizardPage* method = m_wizard->Wizard()->Page(WizardPage::Method);
    Act(Accessible(method->Control(CInterviewMethodPage::OfflineId)), QAccessibleActionInterface::toggleAction());
    // This row first switches to offline and then back, so it proves that the choice follows a
    // second change and not just the default.
    if (!offline)
        Act(Accessible(method->Control(CInterviewMethodPage::AutoDetectId)),
            QAccessibleActionInterface::toggleAction());
    QCOMPARE(method->ControlAs<QRadioButton>(CInterviewMethodPage::OfflineId)->isChecked(), offline);
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), next);
}

// A toggle through the accessible line has to reach the list item's check state and, from there,
// the report buttons.
void TestAccessibility::solutionLinesAreCheckBoxesThatToggle()
{
    ReportPageFixture fixture;
    QAccessibleInterface* list = Accessible(fixture.Page()->m_solutionList);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Solution List"));
    QCOMPARE(list->childCount(), 5);
    // Child numbers count from 0 and match the list's rows, so child 1 is the line that item(1)
    // returns below.
    QAccessibleInterface* line = list->child(1);
    QCOMPARE(line->role(), QAccessible::CheckBox);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("1xModel B 2XCPU B"));
    QCOMPARE(list->indexOfChild(line), 1);
    QCOMPARE(line->parent(), list);
    QVERIFY(!line->state().checked);

    Act(line, QAccessibleActionInterface::toggleAction());
    QCOMPARE(fixture.Page()->m_solutionList->item(1)->checkState(), Qt::Checked);
    QVERIFY(line->state().checked);
    // One digit per button: checking a single line turns the first from 0 to 1, and unchecking it
    // gives 0000 again.
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("1000"));
    Act(line, QAccessibleActionInterface::toggleAction());
    QVERIFY(!line->state().checked);
    QCOMPARE(fixture.ButtonStates(), QStringLiteral("0000"));
    // The same line object stands for the line as long as it is there.
    QCOMPARE(list->child(1), line);
    // Five lines have the numbers 0 to 4, so 5 is the first one past the end and must give null.
    QVERIFY(!list->child(5));
}

// These lines have no check box, so the toggle action changes their selection instead. The page is
// filled by hand with two names, which makes the test independent of any detected post offices.
void TestAccessibility::selectionListLinesToggleTheirSelection()
{
    m_wizard->ChooseMethod(true);
    auto* page = m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect);
    page->m_availableList->addItems({QStringLiteral("EAST"), QStringLiteral("WEST")});
    QAccessibleInterface* list = Accessible(page->m_availableList);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Available Post Offices"));
    QAccessibleInterface* west = list->child(1);
    QCOMPARE(west->role(), QAccessible::ListItem);
    QVERIFY(!west->state().checkable);
    Act(west, QAccessibleActionInterface::toggleAction());
    QVERIFY(page->m_availableList->item(1)->isSelected());
    QVERIFY(west->state().selected);
    // As a click does, the selection enables the move button.
    QVERIFY(page->Control(CAutoDetectPage::AddId)->isEnabled());
    // The second toggle adds to the selection and does not replace it: WEST and EAST are now both
    // selected. Toggling WEST again must then take out only that line.
    Act(list->child(0), QAccessibleActionInterface::toggleAction());
    QCOMPARE(page->m_availableList->selectedItems().size(), 2);
    Act(west, QAccessibleActionInterface::toggleAction());
    QVERIFY(!page->m_availableList->item(1)->isSelected());
}

// A list on a page that the wizard has hidden must report itself and its lines as invisible, or an
// assistive tool would offer lines the user cannot see. The state is read before and after Back on
// the same list, so only the page change can make the difference.
void TestAccessibility::listsOfHiddenPagesAreNotShowing()
{
    m_wizard->ChooseMethod(true);
    auto* page = m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect);
    page->m_availableList->addItem(QStringLiteral("EAST"));
    QAccessibleInterface* list = Accessible(page->m_availableList);
    QVERIFY(!list->state().invisible);
    QVERIFY(!list->child(0)->state().invisible);
    QVERIFY(m_wizard->Back());
    QVERIFY(list->state().invisible);
    QVERIFY(list->child(0)->state().invisible);
}

// Each row names a page, an edit on it, the caption expected as its accessible name and the range
// expected as its description. The limits differ from field to field, for instance 10000 users but
// 100000 MB of storage.
void TestAccessibility::rangedEditsDescribeTheirRange_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("post offices") << int(WizardPage::Offline) << int(COfflineInterviewPage::PostOfficesId)
                                  << QStringLiteral("Total Post Office") << QStringLiteral("Between 1 and 10000");
    QTest::newRow("storage") << int(WizardPage::Offline) << int(COfflineInterviewPage::StorageId)
                             << QStringLiteral("Total Storage (MB)") << QStringLiteral("Between 1 and 100000");
    QTest::newRow("users") << int(WizardPage::Offline) << int(COfflineInterviewPage::UsersId)
                           << QStringLiteral("Total Users") << QStringLiteral("Between 1 and 10000");
    QTest::newRow("Domino users") << int(WizardPage::Domino) << int(CDominoInstallPage::UsersId)
                                  << QStringLiteral("How many Lotus Domino and Notes users would you like to "
                                                    "configure? (1-10,000 users)")
                                  << QStringLiteral("Between 1 and 10000");
    // The caption spells out its limits with units, while the description gives bare numbers: 2MB
    // - 100MB becomes 2 and 100.
    QTest::newRow("mailbox") << int(WizardPage::Domino) << int(CDominoInstallPage::MailboxId)
                             << QStringLiteral("Estimate mailbox size per user(2MB - 100MB)")
                             << QStringLiteral("Between 2 and 100");
    QTest::newRow("additional storage") << int(WizardPage::Domino) << int(CDominoInstallPage::AdditionalId)
                                        << QStringLiteral("Additional storage required (0GB - 6,000GB)")
                                        << QStringLiteral("Between 0 and 6000");
    // Here the name says nothing of the limits, so the description is the only place where a
    // screen reader's user learns them.
    QTest::newRow("tape quantity") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::QuantityId)
                                   << QStringLiteral("Quantity") << QStringLiteral("Between 0 and 7");
}

void TestAccessibility::rangedEditsDescribeTheirRange()
{
    QFETCH(int, page);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // Page() makes the page's window on demand, so the edits are checked without walking the
    // wizard to each page.
    QAccessibleInterface* edit = Accessible(m_wizard->Wizard()->Page(page)->Control(id));
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->text(QAccessible::Name), name);
    QCOMPARE(edit->text(QAccessible::Description), description);
}

void TestAccessibility::loginTakesTextSetByAnAssistiveTool()
{
    m_wizard->ChooseMethod(true);
    auto* page = m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect);
    // The dialog and the list below outlive exec(), which matters because the timer's function
    // holds both by reference.
    CPostOfficeLoginDlg login(*g_pPostOffices, page->window());
    QStringList enabledAfter;
    // exec() blocks, so the steps are queued first and run as soon as the dialog's event loop
    // starts.
    QTimer::singleShot(0, [&] {
        auto* next = login.findChild<QPushButton*>(DialogBuilder::ObjectName(CPostOfficeLoginDlg::NextId));
        for (int id : {CPostOfficeLoginDlg::NameId, CPostOfficeLoginDlg::LocationId, CPostOfficeLoginDlg::PasswordId}) {
            QAccessibleInterface* edit = Accessible(login.findChild<QLineEdit*>(DialogBuilder::ObjectName(id)));
            edit->editableTextInterface()->insertText(0, QStringLiteral("x"));
            // Records the state of Next after each field is filled. It must stay off after the
            // name and the location and come on with the password, when all three hold text.
            enabledAfter << edit->text(QAccessible::Name)
                    + (next->isEnabled() ? QStringLiteral(" 1") : QStringLiteral(" 0"));
        }
        // Ends exec(); without it the test would never get past the dialog.
        login.reject();
    });
    login.exec();
    // Compared only after the dialog has closed: a failed comparison inside the timer's function
    // would return before reject() and leave the dialog open.
    QCOMPARE(enabledAfter,
             (QStringList{QStringLiteral("Post Office Name 0"), QStringLiteral("Post Office Location 0"),
                          QStringLiteral("Post Office Password 1")}));
}

// Each caption has to come directly before its value, since the reading order is all that ties the
// two together for a listener.
void TestAccessibility::informationWindowReadsCaptionThenValue()
{
    // The window gets a pointer to the record, so the record is declared first and is destroyed
    // last.
    const CPostOffice record(QStringLiteral("/srv/po/hq"), QStringLiteral("HQ"), 12, 345.5f, 3);
    CPostOfficeInfoDlg info(&record, m_wizard->Wizard());
    // What a screen reader reads out of the window, in its order.
    QStringList read;
    QAccessibleInterface* window = Accessible(&info);
    for (int i = 0; i < window->childCount(); ++i) {
        // Keeps the texts alone; children with other roles, such as buttons, are passed over.
        if (window->child(i)->role() == QAccessible::StaticText)
            read << window->child(i)->text(QAccessible::Name);
    }
    // Five captions and five values in turn. The storage value is taken from the label itself, so
    // the test does not depend on how 345.5 is formatted.
    QCOMPARE(read,
             (QStringList{QStringLiteral("Post Office Name"), QStringLiteral("HQ"), QStringLiteral("Location"),
                          QStringLiteral("/srv/po/hq"), QStringLiteral("Number of Users"), QStringLiteral("12"),
                          QStringLiteral("Storage(MB)"),
                          qobject_cast<QLabel*>(info.Control(CPostOfficeInfoDlg::StorageId))->text(),
                          QStringLiteral("Number of Post Offices"), QStringLiteral("3")}));
}

// The include that follows is needed because a class with Q_OBJECT is declared in this source file
// and not in a header.
SIZER_TEST_CLASS(TestAccessibility)
#include "TestAccessibility.moc"
