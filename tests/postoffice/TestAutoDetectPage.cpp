/*
 * Drives the wizard's auto-detect page through real clicks and key presses, and checks its two
 * lists, its totals and its buttons against small post office stores written to a work folder.
 * Each test starts on that page with nothing read; the setup builds the stores and the wizard, and
 * the teardown checks that the scripted dialogs and message boxes were used up. A click that opens
 * a dialog returns only when the dialog has closed, so the action for the dialog has to be queued
 * before the click. Results are read from the widgets and from the globals g_pPostOffices and
 * g_pTotals, which the page works on too.
 */
#include "ModalScript.h"
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "TestStores.h"
#include "WizardFixture.h"
#include "interview/ui/CDominoInstallPage.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "postoffice/ui/CPostOfficeInfoDlg.h"
#include "postoffice/ui/CParsingProgressDlg.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Shared by all the stores built here, so a login for HQ, EAST, WEST or BIG can be scripted with
// the same text.
const QString Password = QStringLiteral("hq-pass-1");

// Row texts from top to bottom. The tests compare whole lists, so the order in which entries were
// added or moved counts as well as their names.
QStringList Entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Formats a byte count as the page shows storage, in units of 1048576 bytes with one decimal. The
// value is narrowed to float first, because the total it is compared with is a float; 13107200
// bytes gives "12.5".
QString Storage(qint64 bytes)
{
    return QString::asprintf("%.1f", double(float(double(bytes) / 1048576.0)));
}

}

// Tests may delete stores, resize files or change the global totals freely, because init() builds
// a new wizard and new stores for each of them.
class TestAutoDetectPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstUse();
    void defaultPostOfficePresetsTheLogin();
    void loginEnablesNextWhenAllThreeAreGiven();
    void presetWithEmptyTextsStillCountsAsGiven();
    void movingAnUnreadEntryOpensThePresetLogin();
    void cancellingTheLoginLeavesTheEntry();
    void moveAllWithAnUnreadAndAReadEntry();
    void movingBackAndAgainNeedsNoNewRead();
    void movingEachBackLeavesNoStorage();
    void moveAllBackZeroesTheTotals();
    void namesDifferingInCaseAreOnePostOffice();
    void alreadySelectedNameIsReportedAsTyped();
    void wrongPasswordKeepsTheLoginOpen();
    void failedAddStillShowsTheTotals();
    void doubleClickShowsTheInformation();
    void altEnterShowsTheInformation();
    void offlineInBetweenResetsTheSelection();
    void storeNamingManyIsAddedWhileTheProgramRuns();
    void endingTheProgramStopsTheRead();
    void enterAfterAMoveNeverGoesBack_data();
    void enterAfterAMoveNeverGoesBack();
    void wizardIsActiveAgainAfterTheDialogs_data();
    void wizardIsActiveAgainAfterTheDialogs();

private:
    // Asks the wizard for the page at each call, so it may be used only between init() and
    // cleanup(), while m_wizard is set.
    CAutoDetectPage* Page() const { return m_wizard->Page<CAutoDetectPage>(WizardPage::AutoDetect); }
    QString Location(const QString& name) const { return QDir(m_wizard->Home().WorkDir()).filePath(name); }
    qint64 StoreBytes(const QString& name) const;
    // Any modal dialog the button opens runs inside this call. Queue its action with
    // m_dialogs->Then() first; one that opens with no action left is closed and reported in
    // cleanup().
    void Click(int id) const { QTest::mouseClick(Page()->ControlAs<QPushButton>(id), Qt::LeftButton); }
    void ClickEntry(QListWidget* list, const QString& text) const;
    // The actions for a login dialog: type what is missing, press Next.
    static ModalScript::Action Login(const QString& name, const QString& location, const QString& password);
    static ModalScript::Action Cancel(const QString& expectedName);
    // First use: HQ read through "Add Post Office".
    void AddHQ();
    // BIG, whose directory names count other post offices, BIG0 to BIG<count - 1>.
    QString MakeStoreNaming(int count) const;

    // The three helpers are declared in the order init() creates them. Should a test end without
    // cleanup() reaching its resets, destruction still runs in reverse: dialogs, wizard, message
    // boxes.
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<WizardFixture> m_wizard;
    std::unique_ptr<ModalScript> m_dialogs;
};

// The order matters: Location() needs the wizard fixture's work folder, so the fixture comes
// before the stores, and the stores are written before the wizard is started. HQ has 4 users, EAST
// 2 and WEST 3, which gives the totals 4, 6 and 9 used below. No stores are made for NORTH and
// SOUTH, so a test can only cancel their logins.
void TestAutoDetectPage::init()
{
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
    m_wizard = std::make_unique<WizardFixture>();
    // HQ names EAST and WEST and counts itself; EAST names NORTH, WEST names SOUTH.
    QList<TestStores::Entry> hq = TestStores::Users(4, QStringLiteral("HQ"));
    hq << TestStores::Entry{273, QStringLiteral("HQ at HQ")} << TestStores::Entry{273, QStringLiteral("EAST at ../EAST")}
       << TestStores::Entry{274, QStringLiteral("WEST at ../WEST")};
    TestStores::Make(Location(QStringLiteral("HQ")), QStringLiteral("HQ"), Password, hq);
    // Gives HQ a size that shows as "3.0"; the few bytes of its directory file disappear in the
    // rounding to one decimal.
    TestStores::MakeFile(Location(QStringLiteral("HQ/messages.dat")), 3 * 1048576);
    QList<TestStores::Entry> east = TestStores::Users(2, QStringLiteral("EAST"));
    // The lower-case "hq" is deliberate: reading EAST must recognise it as the HQ already in the
    // lists and not add a second entry.
    east << TestStores::Entry{273, QStringLiteral("NORTH at ../NORTH")} << TestStores::Entry{273, QStringLiteral("hq at ../HQ")};
    TestStores::Make(Location(QStringLiteral("EAST")), QStringLiteral("EAST"), Password, east);
    QList<TestStores::Entry> west = TestStores::Users(3, QStringLiteral("WEST"));
    west << TestStores::Entry{273, QStringLiteral("SOUTH at ../SOUTH")};
    TestStores::Make(Location(QStringLiteral("WEST")), QStringLiteral("WEST"), Password, west);
    m_wizard->Start();
    m_wizard->ChooseMethod(true);
    QCOMPARE(m_wizard->Current(), WizardPage::AutoDetect);
    // Created last, so it watches only dialogs opened by the test itself and starts with an empty
    // queue.
    m_dialogs = std::make_unique<ModalScript>();
}

// Checks for problems before counting what is left, since the problem text tells more than a
// number. An action left over means that an expected dialog never opened.
void TestAutoDetectPage::cleanup()
{
    // Null when init() returned early on a failed check, in which case there is no script to look
    // at.
    if (m_dialogs) {
        QVERIFY2(m_dialogs->Problems().isEmpty(), qPrintable(m_dialogs->Problems().join(QLatin1String("; "))));
        QCOMPARE(m_dialogs->Left(), 0);
    }
    // The wizard goes before the message boxes are verified, so a box raised while it is being
    // destroyed is still seen.
    m_dialogs.reset();
    m_wizard.reset();
    VERIFY_MESSAGE_BOXES(*m_boxes);
    m_boxes.reset();
}

// Adds up the files directly inside the store's folder, without subfolders. Expected storage is
// taken from the disk this way, so the tests need not know how large a directory file TestStores
// writes.
qint64 TestAutoDetectPage::StoreBytes(const QString& name) const
{
    qint64 bytes = 0;
    for (const QFileInfo& info : QDir(Location(name)).entryInfoList(QDir::Files))
        bytes += info.size();
    return bytes;
}

// Clicks the middle of the row, in viewport coordinates because visualItemRect() gives those. The
// text must match exactly one row, case included. A failed check leaves only this helper, and the
// calling test runs on.
void TestAutoDetectPage::ClickEntry(QListWidget* list, const QString& text) const
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

// Returns the action without running it. The strings are captured by value because the action runs
// later, when the dialog opens. An empty name or location means that the field is preset and is
// left alone: Login(QString(), QString(), Password) types the password only.
ModalScript::Action TestAutoDetectPage::Login(const QString& name, const QString& location, const QString& password)
{
    return [=](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        // A failed check returns from the action, not from the test. The dialog then stays open,
        // and ModalScript closes it and counts a problem, so the test cannot hang here.
        QVERIFY(login);
        if (!name.isEmpty())
            QTest::keyClicks(login->Field(CPostOfficeLoginDlg::NameId), name);
        if (!location.isEmpty())
            QTest::keyClicks(login->Field(CPostOfficeLoginDlg::LocationId), location);
        // keyClicks() adds to the text already in a field, so this expects an empty password
        // field; a second attempt has to clear it first.
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::PasswordId), password);
        // A click on a disabled Next would do nothing and leave the dialog open, so the state is
        // checked first to show the cause.
        QVERIFY(login->m_pNext->isEnabled());
        QTest::mouseClick(login->m_pNext, Qt::LeftButton);
    };
}

// Checks the preset name before cancelling. That also proves the order of the logins when one
// button press opens several.
ModalScript::Action TestAutoDetectPage::Cancel(const QString& expectedName)
{
    return [=](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), expectedName);
        QTest::mouseClick(qobject_cast<QPushButton*>(login->Control(CPostOfficeLoginDlg::CancelId)), Qt::LeftButton);
    };
}

// Leaves HQ selected, EAST and WEST available and 4 users in the totals, the starting point of
// most tests here. The check at the end makes sure the login really opened.
void TestAutoDetectPage::AddHQ()
{
    m_dialogs->Then(Login(QStringLiteral("HQ"), Location(QStringLiteral("HQ")), Password));
    Click(CAutoDetectPage::AddPostOfficeId);
    QCOMPARE(m_dialogs->Left(), 0);
}

// Follows the whole path once: the empty page, one store read through the login, and the user
// count handed on to the Domino page.
void TestAutoDetectPage::firstUse()
{
    CAutoDetectPage* page = Page();
    // Arriving: nothing read, nothing to show.
    QCOMPARE(page->m_usersTotal->text(), QString());
    // Before any attempt to add, the totals are empty texts, not zeros.
    // failedAddStillShowsTheTotals() covers the change to "0" and "0.0".
    QCOMPARE(page->m_storageTotal->text(), QString());
    for (int id : {CAutoDetectPage::AddId, CAutoDetectPage::AddAllId, CAutoDetectPage::RemoveId,
                   CAutoDetectPage::RemoveAllId})
        QVERIFY(!page->ControlAs<QPushButton>(id)->isEnabled());
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());

    // Wraps Login() in order to look at the untouched dialog first; the inner action is then
    // called directly with the same dialog.
    m_dialogs->Then([this](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QCOMPARE(login->windowTitle(), QStringLiteral("Post Office Information"));
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), QString());
        QCOMPARE(login->Field(CPostOfficeLoginDlg::PasswordId)->echoMode(), QLineEdit::Password);
        Login(QStringLiteral("HQ"), Location(QStringLiteral("HQ")), Password)(dialog);
    });
    Click(CAutoDetectPage::AddPostOfficeId);

    QCOMPARE(Entries(page->m_selectedList), QStringList({QStringLiteral("HQ")}));
    // HQ also names itself, but the store just read is not offered again. The others appear in the
    // order of its directory.
    QCOMPARE(Entries(page->m_availableList), QStringList({QStringLiteral("EAST"), QStringLiteral("WEST")}));
    QVERIFY(page->m_btnAddAll->isEnabled());
    QVERIFY(page->m_btnRemoveAll->isEnabled());
    // The single-entry buttons need a highlighted row and nothing is highlighted yet, while the
    // two "all" buttons only need a list that is not empty.
    QVERIFY(!page->m_btnAdd->isEnabled());
    QVERIFY(!page->m_btnRemove->isEnabled());
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("4"));
    // Compared twice on purpose: once with the size on disk, and once with a fixed text, so that a
    // mistake in Storage() cannot hide one in the page.
    QCOMPARE(page->m_storageTotal->text(), Storage(StoreBytes(QStringLiteral("HQ"))));
    QCOMPARE(page->m_storageTotal->text(), QStringLiteral("3.0"));
    QCOMPARE(g_pTotals->m_nUsers, 4);
    QCOMPARE(g_pTotals->m_nPostOffices, 1);

    // The detected users go on to the Domino install page.
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::Domino);
    auto* domino = m_wizard->Page<CDominoInstallPage>(WizardPage::Domino);
    QCOMPARE(domino->ControlAs<QLineEdit>(CDominoInstallPage::UsersId)->text(), QStringLiteral("4"));
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 4);
}

// The profile is written after the wizard has already arrived on the page, so the preset has to be
// looked up when the login is opened.
void TestAutoDetectPage::defaultPostOfficePresetsTheLogin()
{
    CPrivateProfile profile = SizerProfile::Open();
    profile.WriteString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeNameKey, QStringLiteral("HQ"));
    profile.WriteString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeLocationKey,
                        Location(QStringLiteral("HQ")));
    m_dialogs->Then([this](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), QStringLiteral("HQ"));
        QCOMPARE(login->Field(CPostOfficeLoginDlg::LocationId)->text(), Location(QStringLiteral("HQ")));
        // With name and location filled in, the password is the one field left to type, so the
        // focus must start there.
        QCOMPARE(login->focusWidget(), login->Field(CPostOfficeLoginDlg::PasswordId));
        QVERIFY(!login->m_pNext->isEnabled());
        Login(QString(), QString(), Password)(dialog);
    });
    Click(CAutoDetectPage::AddPostOfficeId);
    QCOMPARE(Entries(Page()->m_selectedList), QStringList({QStringLiteral("HQ")}));
}

// Types into the fields in mixed order and checks Next after each change, in both directions, so
// that the button must follow the current texts and not merely the first time each field was
// filled.
void TestAutoDetectPage::loginEnablesNextWhenAllThreeAreGiven()
{
    m_dialogs->Then([](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QLineEdit* name = login->Field(CPostOfficeLoginDlg::NameId);
        QLineEdit* location = login->Field(CPostOfficeLoginDlg::LocationId);
        QLineEdit* password = login->Field(CPostOfficeLoginDlg::PasswordId);
        QVERIFY(!login->m_pNext->isEnabled());
        QTest::keyClicks(name, QStringLiteral("HQ"));
        QTest::keyClicks(password, QStringLiteral("x"));
        // Two of three fields are filled; the location is still empty.
        QVERIFY(!login->m_pNext->isEnabled());
        QTest::keyClicks(location, QStringLiteral(" ")); // blanks count as text
        QVERIFY(login->m_pNext->isEnabled());
        // The password is the single character "x", so one Backspace empties it and Next must go
        // off again.
        QTest::keyClick(password, Qt::Key_Backspace);
        QVERIFY(!login->m_pNext->isEnabled());
        QTest::keyClicks(password, QStringLiteral("y"));
        QVERIFY(login->m_pNext->isEnabled());
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QVERIFY(!login->m_pNext->isEnabled());
        // The dialog's own fields must follow the typing at once. Next was never pressed, and
        // still the name counts as not given and the password is "y", the last text typed.
        QCOMPARE(login->m_bNameGiven, 0);
        QCOMPARE(login->m_strPassword, QStringLiteral("y"));
        // Ends the dialog without a read, so the page must look as it did before the button was
        // pressed.
        login->reject();
    });
    Click(CAutoDetectPage::AddPostOfficeId);
    QVERIFY(Page()->m_selectedList->count() == 0);
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
}

// Preset() itself marks name and location as given, whatever their texts. That is why the password
// alone enables Next here, while empty fields in a login that was not preset keep it disabled.
void TestAutoDetectPage::presetWithEmptyTextsStillCountsAsGiven()
{
    CPostOfficeLoginDlg login(*g_pPostOffices, Page()->window());
    login.Preset(QString(), QString());
    // Queued before exec(), which blocks until this action rejects the dialog.
    m_dialogs->Then([](QWidget* dialog) {
        auto* shown = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(shown);
        QCOMPARE(shown->focusWidget(), shown->Field(CPostOfficeLoginDlg::PasswordId));
        QTest::keyClicks(shown->Field(CPostOfficeLoginDlg::PasswordId), QStringLiteral("p"));
        QVERIFY(shown->m_pNext->isEnabled());
        shown->reject();
    });
    QCOMPARE(login.exec(), int(QDialog::Rejected));
}

// An entry known only by name from another store must be read before it can move, so ">" opens a
// login filled from what HQ's directory says about it.
void TestAutoDetectPage::movingAnUnreadEntryOpensThePresetLogin()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    ClickEntry(page->m_availableList, QStringLiteral("EAST"));
    QVERIFY(page->m_btnAdd->isEnabled());
    m_dialogs->Then([this](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), QStringLiteral("EAST"));
        // HQ's directory gives "../EAST". The login must show this resolved against HQ's own
        // folder, as the plain path of EAST's folder.
        QCOMPARE(login->Field(CPostOfficeLoginDlg::LocationId)->text(), Location(QStringLiteral("EAST")));
        // EAST has the same password as HQ, yet nothing may be carried over from the earlier
        // login.
        QCOMPARE(login->Field(CPostOfficeLoginDlg::PasswordId)->text(), QString());
        QCOMPARE(login->focusWidget(), login->Field(CPostOfficeLoginDlg::PasswordId));
        Login(QString(), QString(), Password)(dialog);
    });
    Click(CAutoDetectPage::AddId);
    QCOMPARE(Entries(page->m_selectedList), QStringList({QStringLiteral("HQ"), QStringLiteral("EAST")}));
    // EAST names NORTH and, in other case, HQ, which is selected already.
    QCOMPARE(Entries(page->m_availableList), QStringList({QStringLiteral("WEST"), QStringLiteral("NORTH")}));
    // HQ's 4 users plus EAST's 2.
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("6"));
    // Each size is narrowed to float before the addition, not the sum afterwards, since the page
    // adds up one float for each post office. The two ways can differ in the last digits.
    const float storage = float(double(StoreBytes(QStringLiteral("HQ"))) / 1048576.0)
        + float(double(StoreBytes(QStringLiteral("EAST"))) / 1048576.0);
    QCOMPARE(g_pTotals->m_fStorageMB, storage);
    QCOMPARE(page->m_storageTotal->text(), QString::asprintf("%.1f", double(storage)));
    QVERIFY(!page->m_btnAdd->isEnabled());
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
}

void TestAutoDetectPage::cancellingTheLoginLeavesTheEntry()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    Click(CAutoDetectPage::RemoveAllId);
    // Next is off before ">" is pressed, so its state after the cancelled login comes from that
    // press alone.
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    ClickEntry(page->m_availableList, QStringLiteral("EAST"));
    m_dialogs->Then(Cancel(QStringLiteral("EAST")));
    Click(CAutoDetectPage::AddId);
    // HQ is last because an entry moved back is appended. The cancelled EAST keeps its place at
    // the top.
    QCOMPARE(Entries(page->m_availableList),
             QStringList({QStringLiteral("EAST"), QStringLiteral("WEST"), QStringLiteral("HQ")}));
    QVERIFY(page->m_selectedList->count() == 0);
    // The highlight is dropped even though nothing moved, so ">" needs a new click on a row.
    QVERIFY(!page->m_btnAdd->isEnabled());
    // As the page has always done: Next is enabled after ">" even with nothing selected.
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
    // HasSelection() tells whether anything is selected, which here differs from the state of
    // Next.
    QCOMPARE(page->HasSelection(), 0);
}

// Mixes the three things that can happen to an entry under ">>": moved without a login, login
// cancelled, and login completed.
void TestAutoDetectPage::moveAllWithAnUnreadAndAReadEntry()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    ClickEntry(page->m_availableList, QStringLiteral("EAST"));
    m_dialogs->Then(Login(QString(), QString(), Password));
    Click(CAutoDetectPage::AddId);
    // EAST back: it stays read.
    ClickEntry(page->m_selectedList, QStringLiteral("EAST"));
    Click(CAutoDetectPage::RemoveId);
    // Reading EAST added NORTH after WEST, and EAST itself then came back at the end. This order
    // decides the order of the logins below.
    QCOMPARE(Entries(page->m_availableList),
             QStringList({QStringLiteral("WEST"), QStringLiteral("NORTH"), QStringLiteral("EAST")}));
    // EAST's 2 users are taken off again: 6 - 2 = 4.
    QCOMPARE(g_pTotals->m_nUsers, 4);

    // ">>" from the end: EAST moves at once, NORTH's login is cancelled, WEST is read.
    m_dialogs->Then(Cancel(QStringLiteral("NORTH")));
    // The name is checked because the order is the point: going up from the last row, EAST needs
    // no login, NORTH comes first and WEST second.
    m_dialogs->Then([](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), QStringLiteral("WEST"));
        Login(QString(), QString(), Password)(dialog);
    });
    Click(CAutoDetectPage::AddAllId);
    QCOMPARE(m_dialogs->Left(), 0);
    // The selected side grows in the order of the moves, so EAST stands before WEST although WEST
    // was above it in the other list.
    QCOMPARE(Entries(page->m_selectedList),
             QStringList({QStringLiteral("HQ"), QStringLiteral("EAST"), QStringLiteral("WEST")}));
    // SOUTH, found while reading WEST, came after the pass had started and stays.
    QCOMPARE(Entries(page->m_availableList), QStringList({QStringLiteral("NORTH"), QStringLiteral("SOUTH")}));
    // 4 for HQ, 2 for EAST and 3 for WEST.
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("9"));
    // Stays at 1 with three entries selected, so this total must not be taken for the number of
    // rows in the list.
    QCOMPARE(g_pTotals->m_nPostOffices, 1);
    QVERIFY(page->m_btnAddAll->isEnabled());
    QVERIFY(!page->m_btnAdd->isEnabled());
    QVERIFY(!page->m_btnRemove->isEnabled());
    QVERIFY(page->m_btnRemoveAll->isEnabled());
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
}

// A post office that was read keeps its record when it goes back to the available side. Its users
// and storage must return from that record.
void TestAutoDetectPage::movingBackAndAgainNeedsNoNewRead()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    ClickEntry(page->m_selectedList, QStringLiteral("HQ"));
    QVERIFY(page->m_btnRemove->isEnabled());
    Click(CAutoDetectPage::RemoveId);
    QCOMPARE(Entries(page->m_availableList),
             QStringList({QStringLiteral("EAST"), QStringLiteral("WEST"), QStringLiteral("HQ")}));
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("0"));
    // Zeros now, not the empty texts of a page where nothing was tried.
    QCOMPARE(page->m_storageTotal->text(), QStringLiteral("0.0"));
    QVERIFY(!page->m_btnRemove->isEnabled());
    QVERIFY(!page->m_btnRemoveAll->isEnabled());
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());

    // The store is gone, so only the kept record can bring HQ back.
    QVERIFY(QDir(Location(QStringLiteral("HQ"))).removeRecursively());
    ClickEntry(page->m_availableList, QStringLiteral("HQ"));
    // No action is queued, so a login opening here would be reported as a problem in cleanup().
    Click(CAutoDetectPage::AddId);
    QCOMPARE(Entries(page->m_selectedList), QStringList({QStringLiteral("HQ")}));
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("4"));
    QCOMPARE(page->m_storageTotal->text(), QStringLiteral("3.0"));
    QCOMPARE(g_pTotals->m_nPostOffices, 1);
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
}

// Storages whose sum a float cannot hold exactly: taken away one by one in
// another order than they were added, they left -0.0 MB behind.
void TestAutoDetectPage::movingEachBackLeavesNoStorage()
{
    // Whole sizes of the stores in bytes, about 27.70, 38.88 and 0.13 MB. Each must be larger than
    // what init() already wrote, since the filler makes up the difference.
    const QList<std::pair<QString, qint64>> sizes = {
        {QStringLiteral("HQ"), 29042508}, {QStringLiteral("WEST"), 40764472}, {QStringLiteral("EAST"), 141335}};
    for (const auto& [name, bytes] : sizes) {
        // An empty filler is put in place first, so that StoreBytes() measures the store without
        // it; the next call gives it exactly the bytes still needed.
        TestStores::MakeFile(Location(name + QStringLiteral("/rest.dat")), 0);
        TestStores::MakeFile(Location(name + QStringLiteral("/rest.dat")), bytes - StoreBytes(name));
        QCOMPARE(StoreBytes(name), bytes);
    }
    AddHQ();
    CAutoDetectPage* page = Page();
    // Two logins, WEST and then EAST, because ">>" starts from the last row. Both are preset and
    // need only the password.
    m_dialogs->Then(Login(QString(), QString(), Password));
    m_dialogs->Then(Login(QString(), QString(), Password));
    Click(CAutoDetectPage::AddAllId);
    QCOMPARE(Entries(page->m_selectedList),
             QStringList({QStringLiteral("HQ"), QStringLiteral("WEST"), QStringLiteral("EAST")}));
    // 69948315 bytes, shown as "66.7".
    QCOMPARE(page->m_storageTotal->text(), Storage(29042508 + 40764472 + 141335));

    // HQ, EAST, WEST, while they were added as HQ, WEST, EAST. The texts left are "39.0", "38.9"
    // and "0.0", each worked out from the stores still selected and not by subtraction.
    const QList<std::pair<QString, QString>> removals = {{QStringLiteral("HQ"), Storage(40764472 + 141335)},
                                                         {QStringLiteral("EAST"), Storage(40764472)},
                                                         {QStringLiteral("WEST"), QStringLiteral("0.0")}};
    for (const auto& [name, left] : removals) {
        ClickEntry(page->m_selectedList, name);
        Click(CAutoDetectPage::RemoveId);
        QCOMPARE(page->m_storageTotal->text(), left);
    }
    // QCOMPARE allows floats a relative difference, but against zero that allowance is zero, so a
    // tiny rest would fail here. The text above guards the sign as well.
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("0"));
}

void TestAutoDetectPage::moveAllBackZeroesTheTotals()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    // With 104 users in the total, taking off HQ's 4 would leave 100. Only setting the totals to
    // zero passes the checks below.
    g_pTotals->m_nUsers += 100; // more than the selection, as after the offline page
    Click(CAutoDetectPage::RemoveAllId);
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(g_pTotals->m_fStorageMB, 0.0f);
    QCOMPARE(g_pTotals->m_nPostOffices, 0);
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("0"));
    QCOMPARE(page->m_storageTotal->text(), QStringLiteral("0.0"));
    QVERIFY(page->m_selectedList->count() == 0);
    QCOMPARE(Entries(page->m_availableList),
             QStringList({QStringLiteral("EAST"), QStringLiteral("WEST"), QStringLiteral("HQ")}));
    QVERIFY(!page->m_btnRemoveAll->isEnabled());
    QVERIFY(page->m_btnAddAll->isEnabled());
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    // Leaving the method page again keeps the post offices, nothing selected.
    QVERIFY(m_wizard->Back());
    QVERIFY(m_wizard->Next());
    // EAST, WEST and HQ are all still there after the trip to the method page and back.
    QCOMPARE(page->m_availableList->count(), 3);
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
}

// Case is ignored in lookups, but nothing else is: a trailing blank makes another name, and a name
// on one side is not found on the other.
void TestAutoDetectPage::namesDifferingInCaseAreOnePostOffice()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    QVERIFY(g_pPostOffices->IsSelected(QStringLiteral("hq")));
    QVERIFY(g_pPostOffices->IsAvailable(QStringLiteral("east")));
    QVERIFY(!g_pPostOffices->IsAvailable(QStringLiteral("EAST ")));
    QVERIFY(!g_pPostOffices->IsSelected(QStringLiteral("east")));
    // An entry finds the record of its row whatever the case of its text.
    page->m_availableList->item(0)->setText(QStringLiteral("East"));
    // Compares the record itself, not its name, so the row must lead to the very object held in
    // g_pPostOffices.
    QCOMPARE(page->FindAvailable(0), g_pPostOffices->Available().first());
    QCOMPARE(page->FindSelected(0), g_pPostOffices->Selected().first());
    // There are only two rows, so row 5 has no record and gives a null pointer.
    QCOMPARE(page->FindAvailable(5), nullptr);
}

void TestAutoDetectPage::alreadySelectedNameIsReportedAsTyped()
{
    AddHQ();
    const QString before = Page()->m_usersTotal->text();
    // The message repeats the typed spelling "hQ", while the list goes on showing "HQ".
    m_boxes->Expect(QStringLiteral("The Post Office \"hQ\" already in list"));
    // A location that is not there proves that no read is tried.
    m_dialogs->Then(Login(QStringLiteral("hQ"), Location(QStringLiteral("nowhere")), QStringLiteral("x")));
    // The login has to close by itself after the message; if it stayed open, the script would
    // count a problem.
    Click(CAutoDetectPage::AddPostOfficeId);
    QCOMPARE(Entries(Page()->m_selectedList), QStringList({QStringLiteral("HQ")}));
    QCOMPARE(Page()->m_usersTotal->text(), before);
    QCOMPARE(g_pTotals->m_nUsers, 4);
}

void TestAutoDetectPage::wrongPasswordKeepsTheLoginOpen()
{
    m_boxes->Expect(QStringLiteral("Invalid Password"));
    m_dialogs->Then([this](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        // The click on Next inside this action returns when the read has failed and the message
        // was answered, so the lines after it see the dialog waiting for another try.
        Login(QStringLiteral("HQ"), Location(QStringLiteral("HQ")), QStringLiteral("wrong"))(dialog);
        QVERIFY(login->isVisible());
        QCOMPARE(login->Field(CPostOfficeLoginDlg::NameId)->text(), QStringLiteral("HQ"));
        QCOMPARE(login->Field(CPostOfficeLoginDlg::PasswordId)->text(), QStringLiteral("wrong"));
        // The refused attempt must not have added anything before the password was found to be
        // wrong.
        QCOMPARE(Page()->m_selectedList->count(), 0);
        // Corrected, the second Next reads again.
        login->Field(CPostOfficeLoginDlg::PasswordId)->clear();
        // Typed after the clear, because the keys would otherwise be added to "wrong".
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::PasswordId), Password);
        QTest::mouseClick(login->m_pNext, Qt::LeftButton);
    });
    Click(CAutoDetectPage::AddPostOfficeId);
    QCOMPARE(Entries(Page()->m_selectedList), QStringList({QStringLiteral("HQ")}));
}

void TestAutoDetectPage::failedAddStillShowsTheTotals()
{
    m_boxes->Expect(QStringLiteral("Can not open post office"));
    m_dialogs->Then([this](QWidget* dialog) {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(dialog);
        QVERIFY(login);
        Login(QStringLiteral("HQ"), Location(QStringLiteral("nowhere")), Password)(dialog);
        QVERIFY(login->isVisible());
        // The failed login stays open, so the action has to close it itself.
        login->reject();
    });
    Click(CAutoDetectPage::AddPostOfficeId);
    // Even an attempt that adds nothing refreshes the totals, and the empty texts become zeros.
    QCOMPARE(Page()->m_usersTotal->text(), QStringLiteral("0"));
    QCOMPARE(Page()->m_storageTotal->text(), QStringLiteral("0.0"));
    QVERIFY(!Page()->m_btnAddAll->isEnabled());
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
}

void TestAutoDetectPage::doubleClickShowsTheInformation()
{
    // 12.5 MB with the directory file counted.
    const QString location = Location(QStringLiteral("HQ"));
    // What the store still needs to reach 13107200 bytes, exactly 12.5 MB. It goes on top of the 3
    // MB messages.dat, which is written anew with the larger size before HQ is read.
    const qint64 rest = 13107200 - StoreBytes(QStringLiteral("HQ"));
    TestStores::MakeFile(location + QStringLiteral("/messages.dat"), 3 * 1048576 + rest);
    AddHQ();
    CAutoDetectPage* page = Page();
    QCOMPARE(page->m_storageTotal->text(), QStringLiteral("12.5"));
    m_dialogs->Then([location](QWidget* dialog) {
        auto* info = qobject_cast<CPostOfficeInfoDlg*>(dialog);
        QVERIFY(info);
        QCOMPARE(info->windowTitle(), QStringLiteral("Information about Post Office"));
        QCOMPARE(info->Text(CPostOfficeInfoDlg::NameId), QStringLiteral("HQ"));
        QCOMPARE(info->Text(CPostOfficeInfoDlg::LocationId), location);
        QCOMPARE(info->Text(CPostOfficeInfoDlg::UsersId), QStringLiteral("4"));
        QCOMPARE(info->Text(CPostOfficeInfoDlg::StorageId), QStringLiteral("12.5"));
        QCOMPARE(info->Text(CPostOfficeInfoDlg::PostOfficesId), QStringLiteral("1"));
        // The dialog must be closed within the action, or it would be counted as left open.
        QTest::mouseClick(qobject_cast<QPushButton*>(info->Control(CPostOfficeInfoDlg::OkId)), Qt::LeftButton);
    });
    QListWidgetItem* item = page->m_selectedList->item(0);
    // A double click as the window system delivers it: a press, a release, then the double click.
    const QPoint at = page->m_selectedList->visualItemRect(item).center();
    QTest::mouseClick(page->m_selectedList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(page->m_selectedList->viewport(), Qt::LeftButton, {}, at);
    // The used-up action is the proof that the information dialog opened.
    QCOMPARE(m_dialogs->Left(), 0);
}

// The same dialog by keyboard. Enter is also the key for the wizard's default button, so the Alt
// combination must stay with the list.
void TestAutoDetectPage::altEnterShowsTheInformation()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    m_dialogs->Then([](QWidget* dialog) {
        auto* info = qobject_cast<CPostOfficeInfoDlg*>(dialog);
        QVERIFY(info);
        QCOMPARE(info->Text(CPostOfficeInfoDlg::NameId), QStringLiteral("HQ"));
        // Enter closes the information dialog through its default button.
        QTest::keyClick(info, Qt::Key_Return);
    });
    // Keyboard focus needs an active window, so the wizard is activated before the list gets the
    // focus.
    QVERIFY(m_wizard->Activate());
    page->m_selectedList->setFocus();
    page->m_selectedList->setCurrentRow(0);
    QTest::keyClick(page->m_selectedList, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(m_dialogs->Left(), 0);
    // Neither Enter, in the list or in the dialog, may have moved the wizard to another page.
    QCOMPARE(m_wizard->Current(), int(WizardPage::AutoDetect));
}

// Both ways of giving users write to the same g_pTotals. Coming back from the offline way must
// clear its 75 users and selected post offices alike, so that nothing is counted twice.
void TestAutoDetectPage::offlineInBetweenResetsTheSelection()
{
    AddHQ();
    CAutoDetectPage* page = Page();
    m_wizard->OfflineToDomino(2, 900, 75);
    QCOMPARE(g_pTotals->m_nUsers, 75);
    m_wizard->ChooseMethod(true);
    QCOMPARE(m_wizard->Current(), WizardPage::AutoDetect);
    // The offline totals are gone and HQ waits, read, on the available side.
    QCOMPARE(page->HasSelection(), 0);
    QVERIFY(!m_wizard->Wizard()->NextButton()->isEnabled());
    QCOMPARE(g_pTotals->m_nUsers, 0);
    QCOMPARE(page->m_usersTotal->text(), QStringLiteral("0"));
    QCOMPARE(Entries(page->m_availableList),
             QStringList({QStringLiteral("EAST"), QStringLiteral("WEST"), QStringLiteral("HQ")}));
    ClickEntry(page->m_availableList, QStringLiteral("HQ"));
    // HQ was read before the detour, so it moves without a login and brings its 4 users back.
    Click(CAutoDetectPage::AddId);
    QCOMPARE(g_pTotals->m_nUsers, 4);
    // Back and forth through the method page keeps the selection.
    QVERIFY(m_wizard->Back());
    QVERIFY(m_wizard->Next());
    QCOMPARE(page->HasSelection(), 1);
    QVERIFY(m_wizard->Wizard()->NextButton()->isEnabled());
    QVERIFY(m_wizard->Next());
    // The 4 detected users reach the sizing inputs, not the 75 from the offline page.
    QCOMPARE(g_pSizingInputs->m_nDominoUsers, 4);
}

// Writes a single store whose directory holds only names of other post offices and no users. A
// count of 3 gives BIG0, BIG1 and BIG2; arg() fills both places in the text. No stores are made
// for them, so they can be listed but not read.
QString TestAutoDetectPage::MakeStoreNaming(int count) const
{
    QList<TestStores::Entry> entries;
    for (int i = 0; i < count; ++i)
        entries << TestStores::Entry{273, QStringLiteral("BIG%1 at ../BIG%1").arg(i)};
    const QString location = Location(QStringLiteral("BIG"));
    TestStores::Make(location, QStringLiteral("BIG"), Password, entries);
    return location;
}

// Uses 50000 names, so that adding the entries takes long enough to show whether the program still
// handles events meanwhile.
void TestAutoDetectPage::storeNamingManyIsAddedWhileTheProgramRuns()
{
    constexpr int Count = 50000;
    const QString location = MakeStoreNaming(Count);
    // A timer of the program keeps running while the directory is read, also
    // once the bar stands still at 95 and nothing on the window changes.
    int ticksWhileShown = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&] {
        // The progress window is created by the program during the read, so the test has no
        // pointer to it and looks for it among the top-level windows.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CParsingProgressDlg*>(window);
            if (progress && progress->isVisible() && progress->Progress() == 95
                && progress->StatusText() == QStringLiteral("Parsing Directory Info"))
                ++ticksWhileShown;
        }
    });
    // With an interval of 0 the timer fires whenever the event loop has handled its waiting
    // events, so each tick stands for one turn of the loop.
    ticks.start(0);
    m_dialogs->Then(Login(QStringLiteral("BIG"), location, Password));
    Click(CAutoDetectPage::AddPostOfficeId);
    ticks.stop();
    // One tick could come from a single turn just as the bar reached 95; two or more show that the
    // loop kept turning while it stood there.
    QVERIFY2(ticksWhileShown > 1, qPrintable(QString::number(ticksWhileShown)));

    CAutoDetectPage* page = Page();
    QCOMPARE(page->m_availableList->count(), Count);
    QCOMPARE(g_pPostOffices->Available().size(), Count);
    QCOMPARE(page->m_availableList->item(0)->text(), QStringLiteral("BIG0"));
    QCOMPARE(page->m_availableList->item(Count - 1)->text(), QStringLiteral("BIG%1").arg(Count - 1));
    // The lookup ignores case in a large list too; with this count it asks for "big25000".
    QVERIFY(g_pPostOffices->IsAvailable(QStringLiteral("big%1").arg(Count / 2)));
    QCOMPARE(Entries(page->m_selectedList), QStringList({QStringLiteral("BIG")}));
}

void TestAutoDetectPage::endingTheProgramStopsTheRead()
{
    const QString location = MakeStoreNaming(20000);
    // Captures by reference, which holds because Click() does not return before the action and the
    // read are over, so location is still alive.
    m_dialogs->Then([&](QWidget* dialog) {
        // What a termination signal does: every event loop is told to end.
        QTimer::singleShot(0, [] { QCoreApplication::exit(143); });
        Login(QStringLiteral("BIG"), location, Password)(dialog);
    });
    Click(CAutoDetectPage::AddPostOfficeId);
    // The read stopped with no message, and nothing of it was added.
    CAutoDetectPage* page = Page();
    QCOMPARE(page->m_availableList->count(), 0);
    QCOMPARE(page->m_selectedList->count(), 0);
    // The lists behind the page must be as empty as the widgets, so a read that was broken off may
    // not leave a part of its names there.
    QVERIFY(g_pPostOffices->Available().isEmpty() && g_pPostOffices->Selected().isEmpty());
    QCOMPARE(g_pTotals->m_nUsers, 0);
    // The application loop takes the request back when it returns, as the program's does.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    // Until the application loop has run and returned, the exit request stays in force and event
    // loops started by the following tests would end at once.
    QCoreApplication::exec();
}

// Each row names the button pressed, the starting side, the list that receives the entries and
// then the focus, and the page shown after Enter. With "<" only A goes back, so B stays selected,
// Next is enabled and Enter leads to the Domino page.
void TestAutoDetectPage::enterAfterAMoveNeverGoesBack_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("startSelected"); // A and B selected, else both available
    QTest::addColumn<int>("filledList");
    QTest::addColumn<int>("afterEnter");
    QTest::newRow(">") << int(CAutoDetectPage::AddId) << false << int(CAutoDetectPage::SelectedListId)
                       << int(WizardPage::Domino);
    QTest::newRow(">>") << int(CAutoDetectPage::AddAllId) << false << int(CAutoDetectPage::SelectedListId)
                        << int(WizardPage::Domino);
    QTest::newRow("<") << int(CAutoDetectPage::RemoveId) << true << int(CAutoDetectPage::AvailableListId)
                       << int(WizardPage::Domino);
    // Nothing is left selected, so Next is disabled and Enter does nothing.
    QTest::newRow("<<") << int(CAutoDetectPage::RemoveAllId) << true << int(CAutoDetectPage::AvailableListId)
                        << int(WizardPage::AutoDetect);
}

// Each of these buttons disables itself by its own action, and the focus must then go to a chosen
// place. Were it left to the tab order, it could land on another button, and Enter would press
// that one.
void TestAutoDetectPage::enterAfterAMoveNeverGoesBack()
{
    QFETCH(int, button);
    QFETCH(bool, startSelected);
    QFETCH(int, filledList);
    QFETCH(int, afterEnter);
    QVERIFY(m_wizard->Activate());
    // Two post offices already read, so that no move opens a login.
    CAutoDetectPage* page = Page();
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
        // Ownership passes to g_pPostOffices. The post offices are put in without stores or
        // logins, so the users total is raised by the same 5 by hand.
        g_pPostOffices->AddSelected(std::make_unique<CPostOffice>(Location(name), name, 5, 1.0f, 1));
        g_pTotals->m_nUsers += 5;
    }
    // Makes the page show the records just added, as it does after a login; until then the lists
    // and buttons know nothing of them.
    page->AfterLogin();
    if (!startSelected)
        Click(CAutoDetectPage::RemoveAllId);
    QListWidget* from = startSelected ? page->m_selectedList : page->m_availableList;
    // ">" and "<" act on highlighted rows and are disabled without one, while the "all" buttons
    // need no click first.
    if (button == CAutoDetectPage::AddId || button == CAutoDetectPage::RemoveId)
        ClickEntry(from, QStringLiteral("A"));

    auto* pressed = page->ControlAs<QPushButton>(button);
    QVERIFY(pressed->isEnabled());
    pressed->setFocus();
    QTest::keyClick(pressed, Qt::Key_Space);
    // ">" and "<" go off because the highlight is gone, ">>" and "<<" because their source list is
    // empty.
    QVERIFY(!pressed->isEnabled());
    // The list just filled must have the focus; Enter pressed there goes on to the wizard's
    // default button.
    QCOMPARE(QApplication::focusWidget(), page->Control(filledList));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_wizard->Current(), afterEnter);
}

void TestAutoDetectPage::wizardIsActiveAgainAfterTheDialogs_data()
{
    QTest::addColumn<bool>("twoLogins");
    QTest::newRow("Add Post Office: one login") << false;
    QTest::newRow(">: two logins one after the other") << true;
}

// Closing a dialog must hand activation and focus back to the wizard, also when a second dialog
// opens right after the first.
void TestAutoDetectPage::wizardIsActiveAgainAfterTheDialogs()
{
    QFETCH(bool, twoLogins);
    QVERIFY(m_wizard->Activate());
    CAutoDetectPage* page = Page();
    // "Add Post Office" stays enabled after its login, so the focus is expected back on the same
    // button.
    QWidget* expectedFocus = page->Control(CAutoDetectPage::AddPostOfficeId);
    if (twoLogins) {
        AddHQ();
        // AddHQ() has just opened and closed a dialog, so the wizard is made active again before
        // the part being tested.
        QVERIFY(m_wizard->Activate());
        // Highlights EAST and WEST together, so one press of ">" opens two logins. The last row
        // goes first, which puts WEST before EAST in the selected list.
        page->m_availableList->selectAll();
        m_dialogs->Then(Login(QString(), QString(), Password));
        m_dialogs->Then(Login(QString(), QString(), Password));
        page->m_btnAdd->setFocus();
        QTest::keyClick(page->m_btnAdd, Qt::Key_Space);
        QCOMPARE(Entries(page->m_selectedList),
                 QStringList({QStringLiteral("HQ"), QStringLiteral("WEST"), QStringLiteral("EAST")}));
        // ">" disabled itself; the focus went on to the list it filled.
        expectedFocus = page->m_selectedList;
    } else {
        expectedFocus->setFocus();
        m_dialogs->Then(Login(QStringLiteral("HQ"), Location(QStringLiteral("HQ")), Password));
        QTest::keyClick(expectedFocus, Qt::Key_Space);
        QCOMPARE(Entries(page->m_selectedList), QStringList({QStringLiteral("HQ")}));
    }
    QCOMPARE(m_dialogs->Left(), 0);
    // The window system reports activation with a delay, so this waits for it. The focus is
    // compared afterwards because there is none while no window is active.
    QTRY_COMPARE(QApplication::activeWindow(), m_wizard->Wizard());
    QCOMPARE(QApplication::focusWidget(), expectedFocus);
    // Keys reach the wizard at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab must have moved the focus, and the next check makes sure that it stayed within the
    // wizard.
    QVERIFY(QApplication::focusWidget() != expectedFocus);
    QVERIFY(m_wizard->Wizard()->isAncestorOf(QApplication::focusWidget()));
}

// The moc file is included after this because the class with Q_OBJECT is declared in a source
// file; without it the code moc generates for the class would not be compiled in.
SIZER_TEST_CLASS(TestAutoDetectPage)
#include "TestAutoDetectPage.moc"
