/*
 * Operates the vendor dialog with simulated keys and clicks and checks where a confirmed entry
 * lands: in the profile, read through theApp, and in the session record behind g_pVendorInfo.
 * Three helpers return the profile, the session and the built-in defaults as lists in one common
 * order, so that a single comparison covers all five fields. The dialog's boxes are listed in
 * another order, which the tests convert where the two meet. The wizard and the message box script
 * come from the base class, and the tests rely on a profile that already holds the defaults.
 */
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "BuildSettings.h"
#include "session/CSizerApp.h"
#include "app/CWelcomePage.h"
#include "settings/CPrivateProfile.h"
#include "settings/CVendorInfo.h"
#include "settings/ui/CVendorInfoDlg.h"
#include "settings/SettingsGlobals.h"
#include "settings/SizerProfile.h"
#include "wizard/WizardPages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Follows the tab order: name, telephone, fax, e-mail, URL. The lists of typed texts use the same
// order and are matched to it by index.
const QList<int> BoxIds{CVendorInfoDlg::NameId, CVendorInfoDlg::TelId, CVendorInfoDlg::FaxId,
                        CVendorInfoDlg::EMailId, CVendorInfoDlg::URLId};

// Returns null when the id belongs to something other than a line edit. The callers use the result
// unchecked, so pass only ids from BoxIds.
QLineEdit* Box(const CVendorInfoDlg& dialog, int id)
{
    return qobject_cast<QLineEdit*>(dialog.Control(id));
}

// The order name, e-mail, telephone, URL, fax must stay the same here, in SessionVendor and in
// Defaults, because the tests compare these lists position by position.
QStringList ProfileVendor()
{
    QStringList values;
    using namespace SizerProfile;
    for (const QString& key : {VendorNameKey, VendorEMailKey, VendorTelephoneKey, VendorURLKey, VendorFaxKey})
        values << theApp.GetProfileString(VendorSection, key);
    return values;
}

QStringList SessionVendor()
{
    return {g_pVendorInfo->m_strVendorName, g_pVendorInfo->m_strVendorEMail, g_pVendorInfo->m_strVendorTelephone,
            g_pVendorInfo->m_strVendorURL, g_pVendorInfo->m_strVendorFax};
}

// The telephone number stands in the list twice, as there is no separate default for the fax.
QStringList Defaults()
{
    const QString telephone = QString::fromUtf8(BuildSettings::VendorTelephone);
    return {QString::fromUtf8(BuildSettings::VendorName), QString::fromUtf8(BuildSettings::VendorEMail), telephone,
            QString::fromUtf8(BuildSettings::VendorURL), telephone};
}

}

class TestVendorInfoDlg : public WizardTestCase {
    Q_OBJECT
private slots:
    void opensWithFiveEmptyBoxes();
    void applyStoresProfileAndSessionRecord_data();
    void applyStoresProfileAndSessionRecord();
    void cancelChangesNothing();
    void emptyNameMakesTheNextStartSeedTheDefaults();
    void optionButtonRunsTheDialog();
    void tabOrderFollowsTheTemplate();
    void pastedLineBreaksAreDropped();
    void failedWriteIsReported();
};

void TestVendorInfoDlg::opensWithFiveEmptyBoxes()
{
    // The start has already stored the defaults, yet the dialog below opens empty: it does not
    // load the stored record.
    QCOMPARE(ProfileVendor(), Defaults());
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Vendor Infomation"));
    for (int id : BoxIds)
        QVERIFY(Box(dialog, id)->text().isEmpty());
    QVERIFY(dialog.m_strName.isEmpty() && dialog.m_strEMail.isEmpty() && dialog.m_strTel.isEmpty()
            && dialog.m_strURL.isEmpty() && dialog.m_strFax.isEmpty());
    // Being the default button is what lets Enter in a box act as a click on it.
    QVERIFY(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::ApplyId))->isDefault());
}

void TestVendorInfoDlg::applyStoresProfileAndSessionRecord_data()
{
    QTest::addColumn<QStringList>("typed"); // name, tel, fax, e-mail, URL
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("all five") << QStringList{QStringLiteral("Acme Systems"), QStringLiteral("555-0100"),
                                             QStringLiteral("555-0101"), QStringLiteral("sales@acme.example"),
                                             QStringLiteral("www.acme.example/sizer")}
                              << false;
    // The boxes left empty are stored too: the defaults that were in the profile give way to empty
    // values.
    QTest::newRow("only the name, by Enter") << QStringList{QStringLiteral("Acme"), {}, {}, {}, {}} << true;
    QTest::newRow("blanks and markup kept")
        << QStringList{QStringLiteral("A & B <b>Ltd</b>"), QStringLiteral("555 0100 ext. 7"), {}, {}, {}} << false;
}

void TestVendorInfoDlg::applyStoresProfileAndSessionRecord()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, byEnter);
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    for (int i = 0; i < BoxIds.size(); ++i)
        QTest::keyClicks(Box(dialog, BoxIds.at(i)), typed.at(i));
    // Return is typed in the URL box, not on the button, so this way depends on the dialog passing
    // the key to its default button.
    if (byEnter)
        QTest::keyClick(Box(dialog, CVendorInfoDlg::URLId), Qt::Key_Return);
    else
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::ApplyId)), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Stored in the order name, e-mail, telephone, URL, fax.
    const QStringList expected{typed.at(0), typed.at(3), typed.at(1), typed.at(4), typed.at(2)};
    // In the row with all five values, 555-0100 is typed second and 555-0101 third. Here they are
    // expected third and last, as telephone and fax.
    QCOMPARE(ProfileVendor(), expected);
    QCOMPARE(SessionVendor(), expected);
    QCOMPARE(dialog.m_strName, typed.at(0));
}

void TestVendorInfoDlg::cancelChangesNothing()
{
    const QStringList before = SessionVendor();
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    QTest::keyClicks(Box(dialog, CVendorInfoDlg::NameId), QStringLiteral("Someone Else"));
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::CancelId)), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ProfileVendor(), Defaults());
    QCOMPARE(SessionVendor(), before);

    // A second dialog takes the other way out, Escape instead of the button, and must leave the
    // profile just as untouched.
    CVendorInfoDlg again(m_wizard->Wizard());
    again.show();
    QTest::keyClicks(Box(again, CVendorInfoDlg::NameId), QStringLiteral("Someone Else"));
    QTest::keyClick(Box(again, CVendorInfoDlg::NameId), Qt::Key_Escape);
    QCOMPARE(again.result(), int(QDialog::Rejected));
    QCOMPARE(ProfileVendor(), Defaults());
}

void TestVendorInfoDlg::emptyNameMakesTheNextStartSeedTheDefaults()
{
    CPrivateProfile profile(m_wizard->Home().ProfilePath());
    // An address that differs from the default, so that the last check can tell a kept value from
    // a freshly written one.
    profile.WriteString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                        QStringLiteral("http://edited.example/?"));
    {
        // The block ends the dialog's life before the wizard it was built on is destroyed further
        // down.
        CVendorInfoDlg dialog(m_wizard->Wizard());
        dialog.show();
        QTest::keyClicks(Box(dialog, CVendorInfoDlg::TelId), QStringLiteral("555-0100"));
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::ApplyId)), Qt::LeftButton);
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. The name is empty now, which is what the next start looks for.
    QCOMPARE(ProfileVendor(), (QStringList{{}, {}, QStringLiteral("555-0100"), {}, {}}));

    // The next start finds no vendor name and writes the vendor defaults again;
    // the configurator address is no part of the vendor record and stays.
    m_wizard->DestroyWizard();
    theApp.InitInstance();
    // The missing name brings back the whole vendor record, so the telephone number just typed is
    // replaced as well.
    QCOMPARE(ProfileVendor(), Defaults());
    QCOMPARE(SessionVendor(), Defaults());
    QCOMPARE(theApp.GetConfiguratorUrl(), QStringLiteral("http://edited.example/?"));
}

void TestVendorInfoDlg::optionButtonRunsTheDialog()
{
    CWizardDlg* frame = m_wizard->Wizard();
    auto* option = frame->Page(WizardPage::Welcome)->ControlAs<QPushButton>(CWelcomePage::OptionId);
    QStringList seen;
    // Armed before the click, because the click returns only after the modal dialog has closed.
    // The timer fires inside the dialog's own event loop, and without it nobody would press
    // Cancel.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CVendorInfoDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen << dialog->windowTitle() << Box(*dialog, CVendorInfoDlg::NameId)->text();
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(CVendorInfoDlg::CancelId)), Qt::LeftButton);
    });
    QTest::mouseClick(option, Qt::LeftButton);
    // The list stays empty if the timer found no vendor dialog, so this comparison also proves
    // that the button opened it.
    QCOMPARE(seen, (QStringList{QStringLiteral("Vendor Infomation"), QString()}));
    QCOMPARE(m_wizard->Current(), WizardPage::Welcome);
    QVERIFY(!frame->BackButton()->isEnabled());
    QVERIFY(frame->NextButton()->isEnabled());
    QCOMPARE(ProfileVendor(), Defaults());
}

void TestVendorInfoDlg::tabOrderFollowsTheTemplate()
{
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    // The box for the name has the focus when the dialog opens.
    QCOMPARE(dialog.focusWidget(), dialog.Control(CVendorInfoDlg::NameId));
    // Starts at the Apply button and presses Tab six times, which with the start makes seven
    // widgets: two buttons and five boxes.
    auto* apply = dialog.Control(CVendorInfoDlg::ApplyId);
    apply->setFocus();
    QList<QWidget*> order{apply};
    for (int i = 0; i < 6; ++i) {
        // The key goes to whichever widget has the focus at that moment, so each step starts where
        // the last one ended.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        order << dialog.focusWidget();
    }
    QCOMPARE(order,
             (QList<QWidget*>{apply, dialog.Control(CVendorInfoDlg::CancelId), dialog.Control(CVendorInfoDlg::NameId),
                              dialog.Control(CVendorInfoDlg::TelId), dialog.Control(CVendorInfoDlg::FaxId),
                              dialog.Control(CVendorInfoDlg::EMailId), dialog.Control(CVendorInfoDlg::URLId)}));
    QCOMPARE(dialog.Control(CVendorInfoDlg::TelId)->accessibleName(), QStringLiteral("Tel"));
}

void TestVendorInfoDlg::pastedLineBreaksAreDropped()
{
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    // What a paste does: the text goes in at the cursor as it stands.
    Box(dialog, CVendorInfoDlg::NameId)->insert(QStringLiteral("Acme\r\n[Configurator]\nTimeout=1"));
    // The CR LF pair and the single LF vanish without a blank in their place, so the parts join
    // directly.
    QCOMPARE(Box(dialog, CVendorInfoDlg::NameId)->text(), QStringLiteral("Acme[Configurator]Timeout=1"));
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::ApplyId)), Qt::LeftButton);
    QCOMPARE(ProfileVendor().first(), QStringLiteral("Acme[Configurator]Timeout=1"));
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Acme[Configurator]Timeout=1"));
    // The pasted text names a section and a key, but it must stay part of the vendor name and set
    // no time-out.
    QCOMPARE(theApp.GetProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey), QString());
}

void TestVendorInfoDlg::failedWriteIsReported()
{
    const QString path = CPrivateProfile::DefaultPath();
    // Puts a directory in the place of the profile file, so that the write on Apply is bound to
    // fail.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    m_boxes->Expect(QStringLiteral("The vendor information could not be saved in %1. It is used until the program ends.")
                        .arg(path));
    CVendorInfoDlg dialog(m_wizard->Wizard());
    dialog.show();
    QTest::keyClicks(Box(dialog, CVendorInfoDlg::NameId), QStringLiteral("Acme"));
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(CVendorInfoDlg::ApplyId)), Qt::LeftButton);
    // A failed write does not keep the dialog open: it still ends as accepted, and the session
    // record takes the new name.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(g_pVendorInfo->m_strVendorName, QStringLiteral("Acme"));
}

SIZER_TEST_CLASS(TestVendorInfoDlg)
#include "TestVendorInfoDlg.moc"
