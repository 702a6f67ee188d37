/*
 * Presses Tab through wizard pages and modal dialogs and compares the accessible names of the
 * controls it visits with the expected reading order. TabStops() makes the walk, ModalTabStops()
 * runs it inside a dialog whose exec() blocks, and GoTo() first brings the wizard to the page in
 * question. An expected list begins at the control that has the focus when the window is shown,
 * not at the topmost one, so a control that lies before it appears at the end, after the frame's
 * buttons.
 */
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "settings/ui/CVendorInfoDlg.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// The names of the controls that Tab visits in window, from the one that has
// the focus once it is shown, until Tab comes back to that one.
QStringList TabStops(QWidget* window)
{
    QStringList stops;
    // A window without focus gives one marker entry that matches no expected list, so the failure
    // message names the cause.
    QWidget* first = window->focusWidget();
    if (!first)
        return {QStringLiteral("(no focus)")};
    QWidget* current = first;
    // The first control is noted before Tab is pressed, so the walk can stop on returning to it
    // without listing it twice. The limit of 40 ends a walk that circles without coming back to
    // its start, such as A, B, C, B, C.
    do {
        stops << current->accessibleName();
        QTest::keyClick(current, Qt::Key_Tab);
        // The window is asked for its focus widget, not the application, so the walk does not
        // depend on the window being the active one.
        current = window->focusWidget();
    } while (current && current != first && stops.size() < 40);
    return stops;
}

// The tab stops of the modal dialog that the action opens, which is then closed.
QStringList ModalTabStops(const std::function<void()>& open)
{
    QStringList stops;
    // open() does not return until its dialog is closed, so the walk is queued beforehand and runs
    // from the dialog's own event loop.
    QTimer::singleShot(0, [&stops] {
        QWidget* dialog = QApplication::activeModalWidget();
        // With no dialog open the list stays empty, and the caller's comparison fails.
        if (!dialog)
            return;
        stops = TabStops(dialog);
        // Closing lets exec(), and with it open(), return, so it has to come after the walk.
        dialog->close();
    });
    open();
    return stops;
}

const QStringList Buttons{QStringLiteral("<< Back"), QStringLiteral("Next >>"), QStringLiteral("Close"),
                          QStringLiteral("Help")};
// Tab passes over disabled controls, so Next is missing on pages where it is disabled.
const QStringList ButtonsWithoutNext{QStringLiteral("<< Back"), QStringLiteral("Close"), QStringLiteral("Help")};

}

// Tab follows the reading order on every page and in every dialog: top to
// bottom, left to right, and the frame's buttons below the page last.
class TestTabOrder : public WizardTestCase {
    Q_OBJECT
private slots:
    void pagesReadFromTopToBottom_data();
    void pagesReadFromTopToBottom();
    void dialogsReadFromTopToBottom_data();
    void dialogsReadFromTopToBottom();

private:
    // Expects a wizard that is still on the welcome page. It returns nothing, so the caller has to
    // check which page was reached.
    void GoTo(int page);
};

void TestTabOrder::GoTo(int page)
{
    if (page == WizardPage::Welcome)
        return;
    if (page == WizardPage::Method) {
        m_wizard->Next();
        return;
    }
    if (page == WizardPage::AutoDetect) {
        m_wizard->ChooseMethod(true);
        return;
    }
    if (page == WizardPage::Offline) {
        m_wizard->ChooseMethod(false);
        return;
    }
    // The remaining pages come after the interview, so an offline interview with valid totals
    // opens the way to them.
    m_wizard->OfflineToDomino(3, 2000, 300);
    // Relies on the page indexes rising in the order in which Next visits the pages from Domino
    // on. For Domino itself the loop body does not run.
    while (m_wizard->Current() < page) {
        // The solution list is reached without a computation: its list stays empty.
        if (m_wizard->Current() == WizardPage::DiskStorage)
            g_pSizingInputs->m_bChanged = 0;
        QVERIFY(m_wizard->Next());
    }
}

void TestTabOrder::pagesReadFromTopToBottom_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("stops");
    // The focus starts on Next, so "Option", which lies on the page above, is reached last, after
    // Help.
    QTest::newRow("welcome") << int(WizardPage::Welcome)
                             << QStringList{QStringLiteral("Next >>"), QStringLiteral("Close"), QStringLiteral("Help"),
                                            QStringLiteral("Option")};
    QTest::newRow("interview method") << int(
        WizardPage::Method) << QStringList{QStringLiteral("Auto detect current cc:mail installation")} + Buttons;
    QTest::newRow("offline interview") << int(WizardPage::Offline)
                                       << QStringList{QStringLiteral("Total Post Office"),
                                                      QStringLiteral("Total Storage (MB)"),
                                                      QStringLiteral("Total Users")}
            + ButtonsWithoutNext;
    QTest::newRow("auto detect") << int(WizardPage::AutoDetect)
                                 << QStringList{QStringLiteral("Available Post Offices"),
                                                QStringLiteral("Selected Post Offices"),
                                                QStringLiteral("Add Post Office")}
            + ButtonsWithoutNext;
    QTest::newRow("Domino install") << int(WizardPage::Domino)
                                    << QStringList{QStringLiteral(
                                                       "How many Lotus Domino and Notes users would you like "
                                                       "to configure? (1-10,000 users)"),
                                                   QStringLiteral("Estimate mailbox size per user(2MB - 100MB)"),
                                                   QStringLiteral("Additional storage required (0GB - 6,000GB)")}
            + Buttons;
    // Tab enters a group of radio buttons at the checked one, so the group counts as a single
    // stop.
    QTest::newRow("availability") << int(WizardPage::Availability)
                                  << QStringList{QStringLiteral("Standard -- A solution offering medium availability, "
                                                                "meaning the system must be halted for service")}
            + Buttons;
    QTest::newRow("server preference") << int(WizardPage::ServerPreference)
                                       << QStringList{QStringLiteral("Tower"), QStringLiteral("Technology"),
                                                      QStringLiteral("Quantity"),
                                                      QStringLiteral("RAID0 - Disk Striping")}
            + Buttons;
    // The walk starts at the checked "SCSI" button, so "Drive Size" comes last, when Tab goes
    // round to the controls before it.
    QTest::newRow("disk storage") << int(WizardPage::DiskStorage)
                                  << QStringList{QStringLiteral("SCSI"),
                                                 QStringLiteral("Use internal drive bays first")}
            + Buttons + QStringList{QStringLiteral("Drive Size")};
    QTest::newRow("solution list") << int(WizardPage::SolutionList)
                                   << QStringList{QStringLiteral("Solution List")} + ButtonsWithoutNext;
}

void TestTabOrder::pagesReadFromTopToBottom()
{
    QFETCH(int, page);
    QFETCH(QStringList, stops);
    GoTo(page);
    // Checked before the walk: a step that fails inside GoTo() leaves just that method, and the
    // stops of the wrong page would be compared.
    QCOMPARE(m_wizard->Current(), page);
    QCOMPARE(TabStops(m_wizard->Wizard()), stops);
}

void TestTabOrder::dialogsReadFromTopToBottom_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("post office login") << QStringLiteral("login")
                                       << QStringList{QStringLiteral("Post Office Name"),
                                                      QStringLiteral("Post Office Location"),
                                                      QStringLiteral("Post Office Password"), QStringLiteral("Cancel")};
    QTest::newRow("vendor information") << QStringLiteral(
        "vendor") << QStringList{QStringLiteral("Vendor Name"), QStringLiteral("Tel"), QStringLiteral("Fax"),
                                 QStringLiteral("e-Mail"),      QStringLiteral("URL"), QStringLiteral("Apply"),
                                 QStringLiteral("Cancel")};
}

void TestTabOrder::dialogsReadFromTopToBottom()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, stops);
    if (dialog == QLatin1String("login")) {
        // The login dialog is opened over the window of the auto detect page, so the wizard goes
        // there first.
        GoTo(WizardPage::AutoDetect);
        auto* page = m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect);
        // The dialog is a temporary that lives until exec() returns, which is after the walk has
        // closed it.
        QCOMPARE(ModalTabStops([page] { CPostOfficeLoginDlg(*g_pPostOffices, page->window()).exec(); }), stops);
    } else {
        QCOMPARE(ModalTabStops([this] { CVendorInfoDlg(m_wizard->Wizard()).exec(); }), stops);
    }
}

SIZER_TEST_CLASS(TestTabOrder)
#include "TestTabOrder.moc"
