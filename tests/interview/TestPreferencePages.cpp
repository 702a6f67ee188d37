/*
 * Walks the wizard over the availability, server preference and disk storage pages and checks that
 * their controls write the right codes into g_pSizingInputs. A test starts from the Domino page,
 * where init leaves the wizard, and goes forward with GoTo. The sizing inputs are the shared
 * state: tests clear m_bChanged just before an action and read it afterwards, which shows whether
 * the action stored something. The helper Field turns the stored values into text, so numbers and
 * strings can be compared in the same way.
 */
#include "MessageTexts.h"
#include "TestClassRegistry.h"
#include "WizardTestCase.h"
#include "interview/ui/CAvailabilityPage.h"
#include "interview/ui/CDiskStoragePage.h"
#include "interview/ui/CServerPreferencePage.h"
#include "platform/ui/UpDownControl.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {

// Gives one sizing input as text under a short name, so the rows of a data table can hold numbers
// and strings in one column: a RAID level of 5 comes back as "5".
QString Field(const QString& name)
{
    const CSizingInputs& in = *g_pSizingInputs;
    if (name == QLatin1String("availability"))
        return QString::number(in.m_nAvailability);
    if (name == QLatin1String("form factor"))
        return in.m_strFormFactor;
    if (name == QLatin1String("raid"))
        return QString::number(in.m_nRaidLevel);
    if (name == QLatin1String("tape"))
        return in.m_strTapeTechnology;
    if (name == QLatin1String("tapes"))
        return QString::number(in.m_nNumTape);
    if (name == QLatin1String("drive"))
        return in.m_strDriveSize;
    if (name == QLatin1String("controller"))
        return in.m_strDiskController;
    if (name == QLatin1String("placement"))
        return QString::number(in.m_nDiskPlacement);
    // A name not listed above gives an empty string. No test expects an empty value, so a misspelt
    // name shows up as a failed comparison.
    return {};
}

}

class TestPreferencePages : public WizardTestCase {
    Q_OBJECT
private slots:
    void init();

    void untouchedPagesKeepTheDefaults();
    void eachRadioWritesItsCode_data();
    void eachRadioWritesItsCode();
    void tapeListIsSortedAndMapsToCodes();
    void tapeListFollowsItsLineHoweverItIsSet();
    void steppingStoresUpToSeven();
    void typedQuantityRules();
    void driveCheckMarkFollowsTheChoice();
    void diskPageArrivesWithNoDriveHighlighted();

private:
    void GoTo(int page);
    CWizardPage* Page(int index) const { return m_wizard->Wizard()->Page(index); }

};

void TestPreferencePages::init()
{
    WizardTestCase::init();
    // All three totals have to be above zero, or the offline page would not enable Next.
    m_wizard->OfflineToDomino(1, 100, 50);
}

// Moves forward only, one Next at a time. If the wizard is already past the wanted page the loop
// does not run and the comparison fails. The check macros return from this helper alone, so the
// calling test carries on with the failure already recorded.
void TestPreferencePages::GoTo(int page)
{
    while (m_wizard->Current() < page)
        QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), page);
}

void TestPreferencePages::untouchedPagesKeepTheDefaults()
{
    GoTo(WizardPage::Availability);
    // Cleared after arriving here, so the flag covers just the steps from this page to the disk
    // page and not what earlier pages stored.
    g_pSizingInputs->m_bChanged = 0;
    GoTo(WizardPage::DiskStorage);
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);
    QCOMPARE(Field(QStringLiteral("availability")), QStringLiteral("0"));
    QCOMPARE(Field(QStringLiteral("form factor")), QStringLiteral("Tower"));
    QCOMPARE(Field(QStringLiteral("tape")), QStringLiteral("DLT35"));
    QCOMPARE(Field(QStringLiteral("tapes")), QStringLiteral("0"));
    QCOMPARE(Field(QStringLiteral("raid")), QStringLiteral("0"));
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("9-10K"));
    QCOMPARE(Field(QStringLiteral("controller")), QStringLiteral("All"));
    QCOMPARE(Field(QStringLiteral("placement")), QStringLiteral("1"));

    // What the pages show agrees with those defaults.
    QVERIFY(Page(WizardPage::Availability)->ControlAs<QRadioButton>(CAvailabilityPage::StandardId)->isChecked());
    QVERIFY(Page(WizardPage::ServerPreference)->ControlAs<QRadioButton>(CServerPreferencePage::TowerId)->isChecked());
    QVERIFY(Page(WizardPage::ServerPreference)->ControlAs<QRadioButton>(CServerPreferencePage::Raid0Id)->isChecked());
    // The list shows a readable name while the inputs hold a code: "DLT 35/70 GB" here is the
    // DLT35 checked above.
    QCOMPARE(Page(WizardPage::ServerPreference)->ControlAs<QComboBox>(CServerPreferencePage::TapeListId)->currentText(),
             QStringLiteral("DLT 35/70 GB"));
    QCOMPARE(Page(WizardPage::ServerPreference)->ControlAs<QLineEdit>(CServerPreferencePage::QuantityId)->text(), QStringLiteral("0"));
    QVERIFY(Page(WizardPage::DiskStorage)->ControlAs<QRadioButton>(CDiskStoragePage::ScsiId)->isChecked());
    QVERIFY(Page(WizardPage::DiskStorage)->ControlAs<QRadioButton>(CDiskStoragePage::InternalFirstId)->isChecked());
    // The check mark and the selection are separate things in this list. The mark shows the stored
    // choice, row 3 being "9GB 10K RPM" for the code 9-10K, while no row is selected.
    auto* drives = Page(WizardPage::DiskStorage)->ControlAs<QListWidget>(CDiskStoragePage::DriveListId);
    QVERIFY(drives->selectedItems().isEmpty());
    for (int row = 0; row < drives->count(); ++row)
        QCOMPARE(drives->item(row)->checkState(), row == 3 ? Qt::Checked : Qt::Unchecked);
}

void TestPreferencePages::eachRadioWritesItsCode_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("Business Critical") << int(WizardPage::Availability) << int(CAvailabilityPage::BusinessCriticalId)
                                       << QStringLiteral("availability") << QStringLiteral("1");
    QTest::newRow("7X24") << int(WizardPage::Availability) << int(CAvailabilityPage::AlwaysOnId) << QStringLiteral("availability")
                          << QStringLiteral("2");
    // Clicking a radio button that is already on emits clicked but not toggled. The "already
    // checked" rows therefore show that confirming a default is recorded too, which a page
    // listening to toggled alone would miss.
    QTest::newRow("Standard, already checked") << int(WizardPage::Availability) << int(CAvailabilityPage::StandardId)
                                               << QStringLiteral("availability") << QStringLiteral("0");
    QTest::newRow("Tower, already checked") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::TowerId)
                                            << QStringLiteral("form factor") << QStringLiteral("Tower");
    QTest::newRow("Rack-22U") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::Rack22Id) << QStringLiteral("form factor")
                              << QStringLiteral("22U");
    QTest::newRow("Rack-36U") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::Rack36Id) << QStringLiteral("form factor")
                              << QStringLiteral("36U");
    QTest::newRow("Rack-42U") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::Rack42Id) << QStringLiteral("form factor")
                              << QStringLiteral("42U");
    QTest::newRow("RAID1") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::Raid1Id) << QStringLiteral("raid")
                           << QStringLiteral("1");
    QTest::newRow("RAID5") << int(WizardPage::ServerPreference) << int(CServerPreferencePage::Raid5Id) << QStringLiteral("raid")
                           << QStringLiteral("5");
    QTest::newRow("ZORVA Array") << int(WizardPage::DiskStorage) << int(CDiskStoragePage::ZorvaId) << QStringLiteral("controller")
                                 << QStringLiteral("ZORVA");
    QTest::newRow("Fibre Channel") << int(WizardPage::DiskStorage) << int(CDiskStoragePage::FibreId) << QStringLiteral("controller")
                                   << QStringLiteral("Fibre");
    // SCSI is stored as "All", the same code that an untouched page leaves in place.
    QTest::newRow("SCSI, already checked") << int(WizardPage::DiskStorage) << int(CDiskStoragePage::ScsiId) << QStringLiteral("controller")
                                           << QStringLiteral("All");
    QTest::newRow("no internal bays") << int(WizardPage::DiskStorage) << int(CDiskStoragePage::NoInternalId) << QStringLiteral("placement")
                                      << QStringLiteral("0");
    QTest::newRow("internal bays first") << int(WizardPage::DiskStorage) << int(CDiskStoragePage::InternalFirstId)
                                         << QStringLiteral("placement") << QStringLiteral("1");
}

void TestPreferencePages::eachRadioWritesItsCode()
{
    QFETCH(int, page);
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(QString, value);
    GoTo(page);
    // Placement is 1 by default, so it is set to 0 first; the 1 found later must then come from
    // the click. This has to stay ahead of clearing m_bChanged, so that a change mark left by the
    // setter cannot pass for one made by the click.
    if (field == QLatin1String("placement") && value == QLatin1String("1"))
        g_pSizingInputs->SetDiskPlacement(0);
    g_pSizingInputs->m_bChanged = 0;
    QTest::mouseClick(Page(page)->ControlAs<QRadioButton>(id), Qt::LeftButton);
    QVERIFY(Page(page)->ControlAs<QRadioButton>(id)->isChecked());
    QCOMPARE(Field(field), value);
    // Holds for the rows that click a checked button as well: the flag records that a choice was
    // made, not that the value differs.
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);
}

void TestPreferencePages::tapeListIsSortedAndMapsToCodes()
{
    GoTo(WizardPage::ServerPreference);
    auto* list = Page(WizardPage::ServerPreference)->ControlAs<QComboBox>(CServerPreferencePage::TapeListId);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The order is that of text, not of capacity: "DAT 12/24 GB" comes before "DAT 4/8 GB" because
    // the character 1 sorts before 4.
    QCOMPARE(items, (QStringList{QStringLiteral("DAT 12/24 GB"), QStringLiteral("DAT 4/8 GB"),
                                 QStringLiteral("DLT 20/40 GB"), QStringLiteral("DLT 35/70 GB"),
                                 QStringLiteral("SLR 35/70 GB")}));
    // Runs parallel to the items above, position by position, so both lists have to change
    // together when a tape type is added.
    const QStringList codes{QStringLiteral("DAT12"), QStringLiteral("DAT4"), QStringLiteral("DLT20"),
                            QStringLiteral("DLT35"), QStringLiteral("SLR")};
    list->setFocus();
    // The list starts on position 3, the default. End goes to 4 and the loop then steps up from 3
    // to 0, so all five entries are chosen by key once.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex(), 4);
    QCOMPARE(Field(QStringLiteral("tape")), codes.at(4));
    for (int position = 3; position >= 0; --position) {
        g_pSizingInputs->m_bChanged = 0;
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), position);
        QCOMPARE(Field(QStringLiteral("tape")), codes.at(position));
        QCOMPARE(g_pSizingInputs->m_bChanged, 1);
    }
}

// An assistive tool sets the line without activating it; the choice still counts.
void TestPreferencePages::tapeListFollowsItsLineHoweverItIsSet()
{
    GoTo(WizardPage::ServerPreference);
    auto* list = Page(WizardPage::ServerPreference)->ControlAs<QComboBox>(CServerPreferencePage::TapeListId);
    g_pSizingInputs->m_bChanged = 0;
    // setCurrentIndex emits currentIndexChanged but not activated, so a page that listened to
    // activated alone would miss this. Position 0 differs from the starting position 3; setting
    // the same index again would emit nothing.
    list->setCurrentIndex(0);
    QCOMPARE(Field(QStringLiteral("tape")), QStringLiteral("DAT12"));
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);
}

void TestPreferencePages::steppingStoresUpToSeven()
{
    GoTo(WizardPage::ServerPreference);
    auto* spin = Page(WizardPage::ServerPreference)->ControlAs<UpDownControl>(CServerPreferencePage::SpinId);
    auto* quantity = Page(WizardPage::ServerPreference)->ControlAs<QLineEdit>(CServerPreferencePage::QuantityId);
    QCOMPARE(spin->Lower(), 0);
    QCOMPARE(spin->Upper(), 7);
    QList<int> stored;
    // One click more than the range has steps. The first seven store 1 to 7; the eighth stays at 7
    // and must still mark the inputs as changed.
    for (int step = 0; step < 8; ++step) {
        g_pSizingInputs->m_bChanged = 0;
        // The button is found by its object name "up", so renaming it in the control breaks this
        // lookup.
        QTest::mouseClick(spin->findChild<QWidget*>(QStringLiteral("up")), Qt::LeftButton);
        stored << g_pSizingInputs->m_nNumTape;
        QCOMPARE(g_pSizingInputs->m_bChanged, 1);
    }
    QCOMPARE(stored, (QList<int>{1, 2, 3, 4, 5, 6, 7, 7}));
    QCOMPARE(quantity->text(), QStringLiteral("7"));
    // The arrow keys in the field step as well, down to 0.
    quantity->setFocus();
    // Again eight presses for seven steps: the last one comes at 0 and must not go below it.
    for (int step = 0; step < 8; ++step)
        QTest::keyClick(quantity, Qt::Key_Down);
    QCOMPARE(g_pSizingInputs->m_nNumTape, 0);
    QCOMPARE(quantity->text(), QStringLiteral("0"));
}

void TestPreferencePages::typedQuantityRules()
{
    GoTo(WizardPage::ServerPreference);
    auto* spin = Page(WizardPage::ServerPreference)->ControlAs<UpDownControl>(CServerPreferencePage::SpinId);
    auto* quantity = Page(WizardPage::ServerPreference)->ControlAs<QLineEdit>(CServerPreferencePage::QuantityId);
    TypeOver(quantity, QStringLiteral("5"));
    QCOMPARE(g_pSizingInputs->m_nNumTape, 5);
    QCOMPARE(spin->Pos(), 5);

    // The ends of the field's range count as typed, as the spin buttons store them.
    for (const int typed : {7, 0}) {
        g_pSizingInputs->m_bChanged = 0;
        TypeOver(quantity, QString::number(typed));
        QCOMPARE(quantity->text(), QString::number(typed));
        QCOMPARE(g_pSizingInputs->m_nNumTape, typed);
        QCOMPARE(spin->Pos(), typed);
        QCOMPARE(g_pSizingInputs->m_bChanged, 1);
    }
    // Puts back a value that is neither an end of the range nor the default, so the check after
    // the rejected 9 cannot pass by chance.
    TypeOver(quantity, QStringLiteral("5"));

    m_boxes->Expect(MessageTexts::IntegerBetween(0, 7));
    TypeOver(quantity, QStringLiteral("9"));
    QVERIFY2(m_boxes->Problems().isEmpty(), qPrintable(m_boxes->Problems()));
    // The 9 is refused before it is stored, and the last good quantity stays. The offline page
    // does the opposite and stores a number before checking its range.
    QCOMPARE(g_pSizingInputs->m_nNumTape, 5);

    // Leaving the page reads the quantity again, and refuses.
    m_boxes->Expect(MessageTexts::IntegerBetween(0, 7));
    // Next returns true here although the wizard stays where it is, so the comparison of the
    // current page is what shows the refusal.
    QVERIFY(m_wizard->Next());
    QCOMPARE(m_wizard->Current(), WizardPage::ServerPreference);
}

void TestPreferencePages::driveCheckMarkFollowsTheChoice()
{
    GoTo(WizardPage::DiskStorage);
    auto* drives = Page(WizardPage::DiskStorage)->ControlAs<QListWidget>(CDiskStoragePage::DriveListId);
    QStringList items;
    for (int row = 0; row < drives->count(); ++row)
        items << drives->item(row)->text();
    // Ordered by size and then speed, not as text, which would put 18GB first. The row numbers
    // used below depend on this order: 3 is "9GB 10K RPM" and 4 is "18GB 7200 RPM".
    QCOMPARE(items, (QStringList{QStringLiteral("4GB 7200 RPM"), QStringLiteral("4GB 10K RPM"),
                                 QStringLiteral("9GB 7200 RPM"), QStringLiteral("9GB 10K RPM"),
                                 QStringLiteral("18GB 7200 RPM"), QStringLiteral("18GB 10K RPM")}));
    // Collects all checked rows and not just the first, so an old mark left behind by a new choice
    // would show up as a second entry.
    const auto checked = [drives] {
        QList<int> rows;
        for (int row = 0; row < drives->count(); ++row) {
            if (drives->item(row)->checkState() == Qt::Checked)
                rows << row;
        }
        return rows;
    };
    // An item view takes its mouse events in the viewport, and visualItemRect answers in viewport
    // coordinates, so the click has to be sent there and not to the list itself.
    const auto click = [drives](int row) {
        QTest::mouseClick(drives->viewport(), Qt::LeftButton, {}, drives->visualItemRect(drives->item(row)).center());
    };

    g_pSizingInputs->m_bChanged = 0;
    // Row 3 is checked already as the default, and clicking it must still count as a choice.
    click(3);
    QCOMPARE(checked(), QList<int>{3});
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("9-10K"));
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);

    click(4);
    QCOMPARE(checked(), QList<int>{4});
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("18-7200"));

    // Choosing the chosen drive again records it again.
    g_pSizingInputs->m_bChanged = 0;
    // The stored code is overwritten first. Otherwise the 18-7200 left by the previous click would
    // satisfy the check below even if this click wrote nothing.
    g_pSizingInputs->SetDriveSize(QString());
    click(4);
    QCOMPARE(checked(), QList<int>{4});
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("18-7200"));
    QCOMPARE(g_pSizingInputs->m_bChanged, 1);

    // The space bar does not toggle the mark; the arrow keys move the choice.
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Space);
    QCOMPARE(checked(), QList<int>{4});
    QTest::keyClick(drives, Qt::Key_Up);
    QCOMPARE(checked(), QList<int>{3});
    QTest::keyClick(drives, Qt::Key_Home);
    QCOMPARE(checked(), QList<int>{0});
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("4-7200"));
}

void TestPreferencePages::diskPageArrivesWithNoDriveHighlighted()
{
    // Stops one page short, so that the flag is cleared before the step onto page 7, whose
    // controls are those of CDiskStoragePage. What is tested is the arrival itself.
    GoTo(6);
    g_pSizingInputs->m_bChanged = 0;
    GoTo(7);
    auto* drives = Page(7)->ControlAs<QListWidget>(CDiskStoragePage::DriveListId);
    auto* scsi = Page(7)->ControlAs<QRadioButton>(CDiskStoragePage::ScsiId);
    // The list shows only the check mark: no selection, and no focus frame on any item.
    QVERIFY(drives->selectedItems().isEmpty());
    QCOMPARE(drives->item(3)->checkState(), Qt::Checked);
    QVERIFY(!drives->hasFocus());
    QCOMPARE(QApplication::focusWidget(), scsi);

    // Tabbing back into the list puts its cursor on the checked drive, still without choosing it.
    QTest::keyClick(scsi, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), drives);
    QCOMPARE(drives->currentRow(), 3);
    QVERIFY(drives->selectedItems().isEmpty());
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("9-10K"));
    // Down goes from row 3 to row 4 and stores 18-7200, which shows that the keys start from the
    // checked drive and not from the top of the list.
    QTest::keyClick(drives, Qt::Key_Down);
    QCOMPARE(Field(QStringLiteral("drive")), QStringLiteral("18-7200"));
}

SIZER_TEST_CLASS(TestPreferencePages)
#include "TestPreferencePages.moc"
