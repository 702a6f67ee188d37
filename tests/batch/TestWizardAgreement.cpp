/*
 * Checks that the same answers give the same sizing whether they are entered on the wizard's pages
 * or read from an answers file. Each test drives the wizard with simulated clicks and keys, then
 * sizes again from an answers file, either in this process through CBatchShell or in a separate
 * one through RunSizer, and compares session records, solution lines or report bytes. The
 * in-process run works on the same globals as the wizard, so the wizard's outcome is copied out
 * before it starts. A loopback server plays the configurator, and scripted message boxes and save
 * dialogs answer in the user's place.
 */
#include "LoopbackHttpServer.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptedSaveDialog.h"
#include "SizerProcess.h"
#include "TestClassRegistry.h"
#include "settings/SizerProfile.h"
#include "TestHome.h"
#include "WizardFixture.h"
#include "answers/CAnswers.h"
#include "answers/CAnswersFile.h"
#include "batch/CBatchShell.h"
#include "interview/ui/CAvailabilityPage.h"
#include "interview/ui/CDiskStoragePage.h"
#include "interview/ui/CDominoInstallPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "interview/ui/CServerPreferencePage.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "session/CSizerApp.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/SolutionLine.h"
#include "sizing/ui/CSolutionListPage.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// What a sizing leaves in the session records, field by field, and its solutions.
struct Outcome {
    // Each record is a text that names its fields, so a failed comparison shows which value
    // differs.
    QStringList records;
    QList<CSolution> solutions;
    QStringList lines;
};

// A loopback configurator that accepts every configuration.
struct AcceptingConfigurator : LoopbackHttpServer {
    AcceptingConfigurator()
    {
        Answer accept;
        accept.body = "<p>fine</p>";
        SetAnswer(accept);
    }
};

// Reads the session globals without checking them, so it must be called while a session exists.
// The result is returned by value and stays usable after that session has ended.
Outcome SessionOutcome()
{
    const CSizingInputs& i = *g_pSizingInputs;
    Outcome o;
    // The total storage is printed with 17 significant digits, enough to tell any two doubles
    // apart. With the default six, 1234.5678 and 1234.5681 would both read 1234.57 and a
    // difference would be missed.
    o.records = QStringList{
        QStringLiteral("auto detect %1").arg(g_bAutoDetect),
        QStringLiteral("totals %1 %2 %3").arg(g_pTotals->m_nUsers).arg(g_pTotals->m_fStorageMB).arg(g_pTotals->m_nPostOffices),
        QStringLiteral("users %1 mailbox %2 additional %3").arg(i.m_nDominoUsers).arg(i.m_nStoragePerUser).arg(i.m_nAdditionalStorage),
        QStringLiteral("total storage %1 memory %2").arg(i.m_dTotalStorage, 0, 'g', 17).arg(i.m_nMemoryMB),
        QStringLiteral("availability %1 raid %2 form %3").arg(i.m_nAvailability).arg(i.m_nRaidLevel).arg(i.m_strFormFactor),
        QStringLiteral("drive %1 tape %2 x%3").arg(i.m_strDriveSize, i.m_strTapeTechnology).arg(i.m_nNumTape),
        QStringLiteral("controller %1 placement %2").arg(i.m_strDiskController).arg(i.m_nDiskPlacement),
        QStringLiteral("changed %1 check %2").arg(i.m_bChanged).arg(g_bConfiguratorCheck),
    };
    CSolutionArray& solutions = g_pSizingInputs->m_solutions;
    for (int n = 0; n < solutions.m_nCount; ++n) {
        o.solutions << solutions.ElementAt(n);
        o.lines << SolutionLine(solutions.ElementAt(n));
    }
    return o;
}

// The wizard driven by hand with the answers of the shipped example, up to the solution list.
void DriveWithTheShippedExample(WizardFixture& wizard)
{
    wizard.OfflineToDomino(3, 2048, 150);
    // A failed check here returns from this helper only, not from the test that called it, which
    // is why callers look at QTest::currentTestFailed() afterwards.
    QCOMPARE(wizard.Current(), int(WizardPage::Domino));
    auto* domino = wizard.Page<CDominoInstallPage>(WizardPage::Domino);
    // The 400 replaces the number of users on the page; the 150 given to the offline page stays in
    // the totals.
    TypeOver(domino->ControlAs<QLineEdit>(CDominoInstallPage::UsersId), QStringLiteral("400"));
    TypeOver(domino->ControlAs<QLineEdit>(CDominoInstallPage::AdditionalId), QStringLiteral("5"));
    QVERIFY(wizard.Next());
    QTest::mouseClick(wizard.Page<CAvailabilityPage>(WizardPage::Availability)
                          ->ControlAs<QRadioButton>(CAvailabilityPage::BusinessCriticalId),
                      Qt::LeftButton);
    QVERIFY(wizard.Next());
    auto* preference = wizard.Page<CServerPreferencePage>(WizardPage::ServerPreference);
    QTest::mouseClick(preference->ControlAs<QRadioButton>(CServerPreferencePage::Rack22Id), Qt::LeftButton);
    TypeOver(preference->ControlAs<QLineEdit>(CServerPreferencePage::QuantityId), QStringLiteral("1"));
    QTest::mouseClick(preference->ControlAs<QRadioButton>(CServerPreferencePage::Raid5Id), Qt::LeftButton);
    QVERIFY(wizard.Next());
    // The first Next leaves the server preference page; this one accepts the page after it with
    // its presets.
    QVERIFY(wizard.Next());
    QCOMPARE(wizard.Current(), int(WizardPage::SolutionList));
}

// A click on the check box of a solution line, as the user makes it.
void CheckLine(QListWidget* list, int row)
{
    // The style is asked where it draws the check box, because a click elsewhere on the line need
    // not toggle it. The option has to announce a check indicator and the text, as these features
    // decide the layout. All rectangles are in viewport coordinates, so the click goes to the
    // viewport and not to the list.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center());
}

QByteArray Contents(const QString& path)
{
    // A file that cannot be opened reads as empty, just like one without bytes. Comparing two
    // results therefore means something only if one of them is known to have content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The answers of one walk through the offline road, choices by their place on the page.
struct Walk {
    // The test rows fill this struct by position, so the order of the fields must not change
    // without them. {3, 2048, 150, 400, 30, 5, ...} means 3 post offices, 2048 MB and 150 users
    // offline, then 400 Domino users with 30 MB mailboxes and 5 GB more.
    int postOffices, storageMB, users; // offline totals
    int dominoUsers;                   // 0: left as the page presets it
    int mailboxMB, additionalGB;
    int availability;                  // Standard, Business Critical, 7X24
    // These are places counted from zero, except tapes, which is a quantity: formFactor 1 is 22U,
    // and raid 2 is RAID 5.
    int formFactor, tape, tapes, raid; // Tower, 22U, 36U, 42U; tape list line; quantity; RAID 0, 1, 5
    int drive, controller, placement;  // drive list line; SCSI, ZORVA, Fibre; internal bays first or not
};

void Choose(CWizardPage* page, int id)
{
    // A real click runs whatever the page does when the user picks a choice.
    QTest::mouseClick(page->ControlAs<QRadioButton>(id), Qt::LeftButton);
}

// Answers the pages from the one shown on, as the user does, pressing Next after each.
void Answer(WizardFixture& wizard, const Walk& w)
{
    // The walk's values index these tables without a range check: formFactor may be 0 to 3,
    // availability, raid and controller 0 to 2, and placement 0 or 1. The order of each table must
    // match the order given in Walk.
    const int availability[] = {CAvailabilityPage::StandardId, CAvailabilityPage::BusinessCriticalId,
                                CAvailabilityPage::AlwaysOnId};
    const int formFactor[] = {CServerPreferencePage::TowerId, CServerPreferencePage::Rack22Id,
                              CServerPreferencePage::Rack36Id, CServerPreferencePage::Rack42Id};
    const int raid[] = {CServerPreferencePage::Raid0Id, CServerPreferencePage::Raid1Id, CServerPreferencePage::Raid5Id};
    const int controller[] = {CDiskStoragePage::ScsiId, CDiskStoragePage::ZorvaId, CDiskStoragePage::FibreId};
    const int placement[] = {CDiskStoragePage::InternalFirstId, CDiskStoragePage::NoInternalId};
    // What to fill in depends on the page shown, so the same function serves a full walk and one
    // resumed after going back. Pages before the current one are not answered again.
    while (wizard.Current() < int(WizardPage::SolutionList)) {
        CWizardPage* page = wizard.Wizard()->Page(wizard.Current());
        switch (wizard.Current()) {
        case WizardPage::Offline:
            TypeOver(page->ControlAs<QLineEdit>(COfflineInterviewPage::PostOfficesId), QString::number(w.postOffices));
            TypeOver(page->ControlAs<QLineEdit>(COfflineInterviewPage::StorageId), QString::number(w.storageMB));
            TypeOver(page->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId), QString::number(w.users));
            break;
        case WizardPage::Domino:
            // With 0 the field is not touched, so what counts is the number the page itself puts
            // there.
            if (w.dominoUsers)
                TypeOver(page->ControlAs<QLineEdit>(CDominoInstallPage::UsersId), QString::number(w.dominoUsers));
            TypeOver(page->ControlAs<QLineEdit>(CDominoInstallPage::MailboxId), QString::number(w.mailboxMB));
            TypeOver(page->ControlAs<QLineEdit>(CDominoInstallPage::AdditionalId), QString::number(w.additionalGB));
            break;
        case WizardPage::Availability:
            Choose(page, availability[w.availability]);
            break;
        case WizardPage::ServerPreference: {
            Choose(page, formFactor[w.formFactor]);
            Choose(page, raid[w.raid]);
            auto* tapes = page->ControlAs<QComboBox>(CServerPreferencePage::TapeListId);
            tapes->setFocus();
            tapes->setCurrentIndex(0);
            for (int line = 0; line < w.tape; ++line)
                QTest::keyClick(tapes, Qt::Key_Down);
            TypeOver(page->ControlAs<QLineEdit>(CServerPreferencePage::QuantityId), QString::number(w.tapes));
            break;
        }
        case WizardPage::DiskStorage: {
            // The line is clicked at its centre, in viewport coordinates, and must exist in the
            // list.
            auto* drives = page->ControlAs<QListWidget>(CDiskStoragePage::DriveListId);
            QTest::mouseClick(drives->viewport(), Qt::LeftButton, {},
                              drives->visualItemRect(drives->item(w.drive)).center());
            Choose(page, controller[w.controller]);
            Choose(page, placement[w.placement]);
            break;
        }
        // Any other page has nothing to fill in from the walk and is passed with Next alone.
        default:
            break;
        }
        // A page that refuses its answers ends the walk here instead of looping on the same page.
        // The failure leaves only this function, so callers must check for it.
        QVERIFY(wizard.Next());
    }
}

}

// Lets Walk be a test data column. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Walk)

class TestWizardAgreement : public QObject {
    Q_OBJECT
private slots:
    void batchRunSizesAsTheWizardDoes();
    void reportIsTheWizardsByteForByte();
    void savedAnswersSizeTheSessionAgain();
    void savedPostOfficeAnswersSizeTheSessionAgain_data();
    void savedPostOfficeAnswersSizeTheSessionAgain();
    void previousReportIsSavedWithItsOwnAnswers();
    void pagesAndAnswersRunSizeAlike_data();
    void pagesAndAnswersRunSizeAlike();

private:
    Outcome Batch(const QString& answersPath, const LoopbackHttpServer& server, const QString& reportPath = {});
};

// The answers run in this process; with a report path, the report of solution 1 is written there.
Outcome TestWizardAgreement::Batch(const QString& answersPath, const LoopbackHttpServer& server,
                                   const QString& reportPath)
{
    // The request is filled in completely before the shell is built from it. Solution numbers are
    // given only along with a report path, so a run without one just sizes.
    CBatchShell::Request request;
    request.reportPath = reportPath;
    if (!reportPath.isEmpty())
        request.solutionNumbers = {1};
    QStringList errors;
    // The QVERIFY macros return without a value and cannot be used in a function that returns an
    // Outcome, so failures end the program through qFatal.
    if (!CAnswersFile::Read(answersPath, request.answers, errors))
        qFatal("%s", qPrintable(errors.join('\n')));
    TestHome home;
    home.CopyShippedData();
    // The vendor's name and the configurator's address have to be in the profile before
    // InitInstance, which carries out the whole run.
    theApp.WriteProfileString(QStringLiteral("Vendor"), SizerProfile::VendorNameKey, QStringLiteral("Orvane"));
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    CBatchShell shell(request);
    // The application keeps a pointer to this local shell, so it is set before InitInstance and
    // taken back before the function returns.
    theApp.SetShell(&shell);
    theApp.InitInstance();
    // Taken before ExitInstance, while the session's records are still there to be read.
    const Outcome outcome = SessionOutcome();
    if (shell.ExitCode() != 0)
        qFatal("the batch run ended with %d", shell.ExitCode());
    theApp.ExitInstance();
    theApp.SetShell(nullptr);
    return outcome;
}

void TestWizardAgreement::batchRunSizesAsTheWizardDoes()
{
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;

    // The wizard, driven by hand with the answers of the shipped example.
    Outcome wizardOutcome;
    // Declared outside the wizard's block because the answers file in it is read after the wizard
    // is gone.
    QTemporaryDir saved;
    const QString savedAnswers = saved.filePath(QStringLiteral("wizard-session.answers.ini"));
    {
        // The block ends the wizard's session before Batch starts its own on the same application
        // object and globals.
        WizardFixture wizard;
        wizard.Start();
        TestHome::PointProfileAt(server.ConfiguratorUrl());
        DriveWithTheShippedExample(wizard);
        if (QTest::currentTestFailed())
            return;

        wizardOutcome = SessionOutcome();
        QStringList shown;
        auto* list = wizard.Page<CSolutionListPage>(WizardPage::SolutionList)->m_solutionList;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        // What the user sees in the list must match the lines built from the session's solutions,
        // so comparing lines later also covers the display.
        QCOMPARE(shown, wizardOutcome.lines);
        QCOMPARE(shown.size(), 10);

        // The session's answers as "Save Report" keeps them.
        QVERIFY(!CAnswersFile::Write(savedAnswers, CAnswers::FromSession(*g_pSizingInputs, *g_pTotals, g_bAutoDetect, *g_pPostOffices)));
    }

    // Two files are sized: the shipped example, which shows that reading it equals typing it, and
    // the one written from the session, which shows that nothing is lost in writing and reading
    // back.
    const Outcome fromExample = Batch(TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini"), server);
    QCOMPARE(fromExample.records, wizardOutcome.records);
    QCOMPARE(fromExample.solutions, wizardOutcome.solutions);
    QCOMPARE(fromExample.lines, wizardOutcome.lines);

    const Outcome fromSession = Batch(savedAnswers, server);
    QCOMPARE(fromSession.records, wizardOutcome.records);
    QCOMPARE(fromSession.solutions, wizardOutcome.solutions);
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestWizardAgreement::reportIsTheWizardsByteForByte()
{
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;
    WizardFixture wizard;
    wizard.Start();
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    DriveWithTheShippedExample(wizard);
    if (QTest::currentTestFailed())
        return;
    auto* page = wizard.Page<CSolutionListPage>(WizardPage::SolutionList);
    // Rows count from 0 and the command line from 1, so rows 0 and 2 are the "1,3" given to
    // --solutions below.
    CheckLine(page->m_solutionList, 0);
    CheckLine(page->m_solutionList, 2);
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    const QByteArray wizardReport = Contents(page->m_strReportPath);
    // Makes sure the report exists and has its second solution, so the comparison below cannot
    // pass on two empty results. Rows 0 and 2 are checked, so the heading counts the chosen
    // solutions and not the lines of the list.
    QVERIFY(wizardReport.contains(">Solution 2<"));

    // The same answers without a window, in an empty directory, with the same profile.
    QTemporaryDir empty;
    // The report's name is relative and lands in the empty working directory. The wizard is still
    // alive here, since its configuration directory provides the profile.
    const SizerRun run = RunSizer({QStringLiteral("--answers"), TestHome::ShippedDataDir() + QStringLiteral("/offline.answers.ini"),
                                   QStringLiteral("--report"), QStringLiteral("site.html"), QStringLiteral("--solutions"),
                                   QStringLiteral("1,3")},
                                  empty.path(), wizard.Home().ConfigDir());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(Contents(empty.filePath(QStringLiteral("site.html"))), wizardReport);
    // The report comes with a logo file, which has to be written by both roads as well.
    QCOMPARE(Contents(empty.filePath(QStringLiteral("qv_logo.gif"))),
             Contents(wizard.Home().WorkDir() + QStringLiteral("/qv_logo.gif")));
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestWizardAgreement::savedAnswersSizeTheSessionAgain()
{
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;
    ScriptedSaveDialog saveDialogs;
    WizardFixture wizard;
    wizard.Start();
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    DriveWithTheShippedExample(wizard);
    if (QTest::currentTestFailed())
        return;
    auto* page = wizard.Page<CSolutionListPage>(WizardPage::SolutionList);
    // Row 1 is solution 2, the number passed to --solutions further down.
    CheckLine(page->m_solutionList, 1);
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    QTemporaryDir out;
    // The dialog opens and closes within the click on Save, so its answer must be scripted
    // beforehand. The name has no suffix here; saving is expected to give site.html and put
    // site.answers.ini beside it.
    saveDialogs.ExpectSave(out.filePath(QStringLiteral("site")));
    QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
    VERIFY_SAVE_DIALOGS(saveDialogs);
    // The list comes sorted by name and must match in full, so a stray file in the directory fails
    // the test as well.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("qv_logo.gif"), QStringLiteral("site.answers.ini"), QStringLiteral("site.html")}));
    QVERIFY(Contents(out.filePath(QStringLiteral("site.answers.ini"))).contains("Availability = Business Critical\n"));

    // Months later: the saved answers give the same sizing and the same report
    // (run from elsewhere: the logo beside the report would pass for the data files).
    QTemporaryDir elsewhere;
    const SizerRun run = RunSizer({QStringLiteral("--answers"), out.filePath(QStringLiteral("site.answers.ini")),
                                   QStringLiteral("--report"), out.filePath(QStringLiteral("again.html")),
                                   QStringLiteral("--solutions"), QStringLiteral("2")},
                                  elsewhere.path(), wizard.Home().ConfigDir());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out.size(), page->m_solutionList->count());
    // The program prints one solution on each line with its number from 1 in front: row 0 of the
    // list is expected as "1. " and the row's text.
    for (int row = 0; row < page->m_solutionList->count(); ++row)
        QCOMPARE(run.out.at(row), QStringLiteral("%1. %2").arg(row + 1).arg(page->m_solutionList->item(row)->text()));
    QCOMPARE(Contents(out.filePath(QStringLiteral("again.html"))), Contents(out.filePath(QStringLiteral("site.html"))));
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestWizardAgreement::savedPostOfficeAnswersSizeTheSessionAgain_data()
{
    QTest::addColumn<QString>("folder"); // where the store is copied to; empty: the shipped one
    QTest::addColumn<QString>("written"); // how the answers write its location after the folder's path

    QTest::newRow("shipped store") << QString() << QString();
    // The answers file trims its values, so the blank must not end the line.
    QTest::newRow("folder name ending in a blank") << QStringLiteral("HQ ") << QStringLiteral("HQ /.");
}

// Takes the auto detect road: a post office is added through the login dialog, the report is
// saved, and a separate process must reach the same report from the saved answers and a password
// given on its standard input.
void TestWizardAgreement::savedPostOfficeAnswersSizeTheSessionAgain()
{
    QFETCH(QString, folder);
    QFETCH(QString, written);
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;
    ScriptedSaveDialog saveDialogs;
    WizardFixture wizard;
    wizard.Start();
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    wizard.ChooseMethod(true);
    QCOMPARE(wizard.Current(), int(WizardPage::AutoDetect));

    // The path typed into the dialog is hq; the one expected in the answers file is location. They
    // differ only for the folder with the blank, where "HQ " is typed and "HQ /." is written,
    // which names the same directory.
    QString hq = TestHome::ShippedDataDir() + QStringLiteral("/postoffices/HQ");
    QString location = hq;
    QTemporaryDir copies;
    if (!folder.isEmpty()) {
        QVERIFY(QDir(copies.path()).mkdir(folder));
        // Only plain files directly in the folder are copied, not subfolders.
        for (const QString& file : QDir(hq).entryList(QDir::Files))
            QVERIFY(QFile::copy(hq + QLatin1Char('/') + file, copies.filePath(folder) + QLatin1Char('/') + file));
        hq = copies.filePath(folder);
        location = copies.filePath(written);
    }

    // "Add Post Office": the login dialog is modal, so it is filled in from the event loop.
    bool loggedIn = false;
    QTimer poll;
    poll.setInterval(5);
    // Until the login dialog is the active modal window and visible, each tick does nothing and
    // the next one tries again.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* login = qobject_cast<CPostOfficeLoginDlg*>(QApplication::activeModalWidget());
        if (!login || !login->isVisible())
            return;
        // Stopped before the first key, so that no later tick can fill in the dialog a second
        // time.
        poll.stop();
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::NameId), QStringLiteral("HQ"));
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::LocationId), hq);
        QTest::keyClicks(login->Field(CPostOfficeLoginDlg::PasswordId), QStringLiteral("sample"));
        QTest::mouseClick(login->m_pNext, Qt::LeftButton);
        loggedIn = true;
    });
    // Must run before the click, which does not return until the modal dialog has closed.
    poll.start();
    QTest::mouseClick(wizard.Page<CAutoDetectPage>(WizardPage::AutoDetect)
                          ->ControlAs<QPushButton>(CAutoDetectPage::AddPostOfficeId),
                      Qt::LeftButton);
    // Fails if the click returned without the dialog having been filled in.
    QVERIFY(loggedIn);
    QVERIFY(g_pTotals->m_nUsers > 0);
    // The pages that remain are passed with their presets.
    while (wizard.Current() < int(WizardPage::SolutionList))
        QVERIFY(wizard.Next());
    auto* page = wizard.Page<CSolutionListPage>(WizardPage::SolutionList);
    QVERIFY(page->m_solutionList->count() > 0);
    CheckLine(page->m_solutionList, 0);
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    QTemporaryDir out;
    saveDialogs.ExpectSave(out.filePath(QStringLiteral("hq.html")));
    QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
    VERIFY_SAVE_DIALOGS(saveDialogs);
    const QByteArray answers = Contents(out.filePath(QStringLiteral("hq.answers.ini")));
    // The password is searched for in the whole file, so a store whose path contains the word
    // "sample" would fail this check too.
    QVERIFY2(answers.contains("Method = Auto detect\n") && answers.contains("Location = " + location.toUtf8() + "\n")
                 && answers.contains("Name = HQ\n") && !answers.contains("sample"),
             answers.constData());

    // The password is not in the answers: it comes from standard input.
    QTemporaryDir elsewhere;
    // One post office means one password, hence a single line on standard input.
    const SizerRun run = RunSizer({QStringLiteral("--answers"), out.filePath(QStringLiteral("hq.answers.ini")),
                                   QStringLiteral("--report"), out.filePath(QStringLiteral("again.html")),
                                   QStringLiteral("--solutions"), QStringLiteral("1")},
                                  elsewhere.path(), wizard.Home().ConfigDir(), "sample\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out.size(), page->m_solutionList->count());
    QCOMPARE(Contents(out.filePath(QStringLiteral("again.html"))), Contents(out.filePath(QStringLiteral("hq.html"))));
    VERIFY_MESSAGE_BOXES(boxes);
}

// A report generated, then an answer changed on an earlier page: the next
// "Generate Report" offers to save the previous report, whose answers are
// those it was generated from, not the changed ones.
void TestWizardAgreement::previousReportIsSavedWithItsOwnAnswers()
{
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;
    ScriptedSaveDialog saveDialogs;
    WizardFixture wizard;
    wizard.Start();
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    DriveWithTheShippedExample(wizard);
    if (QTest::currentTestFailed())
        return;
    auto* page = wizard.Page<CSolutionListPage>(WizardPage::SolutionList);
    CheckLine(page->m_solutionList, 1);
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    // Kept now, because after the next generation m_strReportPath leads to the new report.
    const QByteArray previous = Contents(page->m_strReportPath);

    // Going by number works because the pages' values grow in the order in which the wizard shows
    // them.
    while (wizard.Current() > int(WizardPage::Domino))
        QVERIFY(wizard.Back());
    TypeOver(wizard.Page<CDominoInstallPage>(WizardPage::Domino)->ControlAs<QLineEdit>(CDominoInstallPage::UsersId),
             QStringLiteral("900"));
    while (wizard.Current() < int(WizardPage::SolutionList))
        QVERIFY(wizard.Next());
    // CheckLine toggles, so this relies on the line being unchecked again after the walk back and
    // forth.
    CheckLine(page->m_solutionList, 1);
    QTemporaryDir out;
    // The question and the save dialog both come up within the one click on Generate, so both are
    // scripted before it.
    boxes.Expect(QStringLiteral("Do you like to save previous configuration?"), MessageResult::Yes,
                 MessageButtons::YesNo);
    saveDialogs.ExpectSave(out.filePath(QStringLiteral("previous")));
    QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
    VERIFY_SAVE_DIALOGS(saveDialogs);
    QCOMPARE(Contents(out.filePath(QStringLiteral("previous.html"))), previous);
    // The new report shows the changed number of users, while the saved one above still equals the
    // bytes kept earlier.
    QVERIFY(Contents(page->m_strReportPath).contains("900"));

    QTemporaryDir elsewhere;
    const SizerRun run = RunSizer({QStringLiteral("--answers"), out.filePath(QStringLiteral("previous.answers.ini")),
                                   QStringLiteral("--report"), out.filePath(QStringLiteral("again.html")),
                                   QStringLiteral("--solutions"), QStringLiteral("2")},
                                  elsewhere.path(), wizard.Home().ConfigDir());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The saved answers must still hold the 400 users of the first report; had the 900 been saved,
    // this report would differ.
    QCOMPARE(Contents(out.filePath(QStringLiteral("again.html"))), previous);
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestWizardAgreement::pagesAndAnswersRunSizeAlike_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<int>("backTo"); // the page gone back to after the solution list, or -1
    QTest::addColumn<Walk>("changed");

    // The fourth value is 0, so the Domino page keeps its preset, which is expected to be the
    // single offline user.
    const Walk smallest{1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Walk largest{10000, 100000, 10000, 0, 100, 6000, 2, 3, 4, 7, 2, 5, 2, 1};
    const Walk shipped{3, 2048, 150, 400, 30, 5, 1, 1, 3, 1, 2, 3, 0, 0};
    // Two rows that differ by a single user, 1000 against 1001, both with RAID 1 in place of the
    // example's RAID 5.
    Walk oneServer = shipped;
    oneServer.dominoUsers = 1000;
    oneServer.raid = 1;
    Walk beyondOneServer = oneServer;
    beyondOneServer.dominoUsers = 1001;
    QTest::newRow("smallest site, first choices") << smallest << -1 << smallest;
    QTest::newRow("largest site, last choices") << largest << -1 << largest;
    QTest::newRow("1000 users mirrored") << oneServer << -1 << oneServer;
    QTest::newRow("1001 users mirrored") << beyondOneServer << -1 << beyondOneServer;

    // Back from the solution list, one page's answers changed, then Next to the list again.
    Walk totals = shipped;
    totals.postOffices = 9999;
    totals.storageMB = 99999;
    totals.users = 9999;
    // The Domino page is passed again without typing, after 400 was entered on the first pass. Its
    // preset has to follow the new offline total, so 9999 users are expected and not 400.
    totals.dominoUsers = 0;
    Walk domino = shipped;
    domino.dominoUsers = 2;
    domino.mailboxMB = 99;
    domino.additionalGB = 5999;
    Walk availability = shipped;
    availability.availability = 2;
    Walk preference = shipped;
    preference.formFactor = 0;
    preference.tape = 0;
    preference.tapes = 0;
    preference.raid = 0;
    Walk disk = shipped;
    disk.drive = 4;
    disk.controller = 1;
    disk.placement = 1;
    // A changed walk may differ from the first only from the page gone back to onwards, because
    // earlier pages are not answered again. A difference before that page would never be entered,
    // yet the checks on the session would expect it.
    QTest::newRow("offline totals changed") << shipped << int(WizardPage::Offline) << totals;
    QTest::newRow("Domino answers changed") << shipped << int(WizardPage::Domino) << domino;
    QTest::newRow("availability changed") << shipped << int(WizardPage::Availability) << availability;
    QTest::newRow("server preference changed") << shipped << int(WizardPage::ServerPreference) << preference;
    QTest::newRow("disk storage changed") << shipped << int(WizardPage::DiskStorage) << disk;
}

// Whatever the answers and however they were reached, the answers "Save Report"
// keeps beside the report size the same solutions and give the same report.
void TestWizardAgreement::pagesAndAnswersRunSizeAlike()
{
    QFETCH(Walk, walk);
    QFETCH(int, backTo);
    QFETCH(Walk, changed);
    AcceptingConfigurator server;
    ScriptedMessageBoxes boxes;
    ScriptedSaveDialog saveDialogs;
    // The directory and the outcome outlive the wizard's block, as the batch run needs both
    // afterwards.
    QTemporaryDir out;
    Outcome wizardOutcome;
    {
        WizardFixture wizard;
        wizard.Start();
        TestHome::PointProfileAt(server.ConfiguratorUrl());
        wizard.ChooseMethod(false);
        Answer(wizard, walk);
        if (backTo >= 0) {
            // Back is pressed until the wanted page shows; Answer then goes forward again from
            // there with the changed walk.
            while (wizard.Current() > backTo)
                QVERIFY(wizard.Back());
            Answer(wizard, changed);
        }
        if (QTest::currentTestFailed())
            return;
        // The session holds the answers given last.
        const Walk& last = backTo >= 0 ? changed : walk;
        QCOMPARE(g_pTotals->m_nUsers, last.users);
        // With 0 in the walk the page's preset is expected, which is the number of offline users.
        QCOMPARE(g_pSizingInputs->m_nDominoUsers, last.dominoUsers ? last.dominoUsers : last.users);
        QCOMPARE(g_pSizingInputs->m_nStoragePerUser, last.mailboxMB);
        QCOMPARE(g_pSizingInputs->m_nAdditionalStorage, last.additionalGB);
        QCOMPARE(g_pSizingInputs->m_nAvailability, last.availability);
        QCOMPARE(g_pSizingInputs->m_nNumTape, last.tapes);
        // The session stores the opposite of the place on the page: the first choice, internal
        // bays first, is kept as 1 and the second as 0.
        QCOMPARE(g_pSizingInputs->m_nDiskPlacement, last.placement == 0 ? 1 : 0);
        auto* page = wizard.Page<CSolutionListPage>(WizardPage::SolutionList);
        // Copied while the wizard's session exists; the batch run below fills the same globals
        // anew.
        wizardOutcome = SessionOutcome();
        QStringList shown;
        for (int row = 0; row < page->m_solutionList->count(); ++row)
            shown << page->m_solutionList->item(row)->text();
        QCOMPARE(shown, wizardOutcome.lines);
        // Without this, two empty solution lists would count as agreement.
        QVERIFY(!shown.isEmpty());
        // Row 0 is solution 1, the one Batch puts in its report.
        CheckLine(page->m_solutionList, 0);
        QTest::mouseClick(page->m_btnGenerate, Qt::LeftButton);
        saveDialogs.ExpectSave(out.filePath(QStringLiteral("site.html")));
        QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
        VERIFY_SAVE_DIALOGS(saveDialogs);
    }

    // Runs in this process once the wizard has been destroyed, and writes its report beside the
    // saved one under another name, so that both can be compared.
    const Outcome batch =
        Batch(out.filePath(QStringLiteral("site.answers.ini")), server, out.filePath(QStringLiteral("again.html")));
    QCOMPARE(batch.records, wizardOutcome.records);
    QCOMPARE(batch.lines, wizardOutcome.lines);
    QCOMPARE(batch.solutions, wizardOutcome.solutions);
    QCOMPARE(Contents(out.filePath(QStringLiteral("again.html"))), Contents(out.filePath(QStringLiteral("site.html"))));
    VERIFY_MESSAGE_BOXES(boxes);
}

SIZER_TEST_CLASS(TestWizardAgreement)
#include "TestWizardAgreement.moc"
