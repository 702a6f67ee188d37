/*
 * Asks for the drive type, the controller and the use of internal bays, and writes the answers to
 * the sizing inputs. The drive list is filled from a fixed table whose order ties a row to its
 * code; selecting a row moves the single check mark and stores that code. The two radio sets store
 * their answers through small handlers. Defaults are put in place before the signals are
 * connected, so only later choices mark the inputs changed.
 */
#include "interview/ui/CDiskStoragePage.h"

#include "platform/ui/DialogBuilder.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

#include <QListWidget>
#include <QRadioButton>

#include <array>

namespace {
// The list shows text, and SetDriveSize receives code: row 1 shows "4GB 10K RPM" and stores
// "4-10K".
struct Drive {
    const char* text;
    const char* code;
};
const std::array<Drive, 6> Drives{{{"4GB 7200 RPM", "4-7200"},
                                   {"4GB 10K RPM", "4-10K"},
                                   {"9GB 7200 RPM", "9-7200"},
                                   {"9GB 10K RPM", "9-10K"},
                                   {"18GB 7200 RPM", "18-7200"},
                                   {"18GB 10K RPM", "18-10K"}}};
// A row of Drives, counted from 0: 3 is "9GB 10K RPM". Inserting or reordering drives above it
// means adapting this number.
constexpr int DefaultDrive = 3;
}

CDiskStoragePage::CDiskStoragePage()
    : CWizardPage(Layout())
{
}

DialogTemplate CDiskStoragePage::Layout()
{
    using K = ControlKind;
    return {148, 225, 165, QStringLiteral("Disk Storage"),
            {
                {K::GroupBox, -1, 7, 7, 111, 87, QStringLiteral("Drive Size")},
                {K::CheckList, DriveListId, 14, 17, 97, 70, {}},
                {K::GroupBox, -1, 131, 7, 80, 87, QStringLiteral("Controller Type")},
                {K::Radio, ScsiId, 137, 26, 32, 10, QStringLiteral("&SCSI"), ControlStyle::Group},
                {K::Radio, ZorvaId, 138, 52, 59, 10, QStringLiteral("&ZORVA Array")},
                {K::Radio, FibreId, 137, 78, 59, 10, QStringLiteral("&Fibre Channel")},
                {K::GroupBox, -1, 13, 102, 196, 41, QStringLiteral("Location")},
                {K::Radio, InternalFirstId, 22, 116, 151, 10, QStringLiteral("Use &internal drive bays first"),
                 ControlStyle::Group},
                {K::Radio, NoInternalId, 22, 130, 109, 10, QStringLiteral("&Do not use internal drive bays")},
            }};
}

void CDiskStoragePage::OnInitDialog()
{
    m_pDriveList = ControlAs<QListWidget>(DriveListId);
    // The check marks only follow the chosen item: the user cannot toggle them.
    for (const Drive& drive : Drives) {
        auto* item = new QListWidgetItem(QString::fromLatin1(drive.text), m_pDriveList);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    m_pDriveList->item(DefaultDrive)->setCheckState(Qt::Checked);
    // Tabbing into the list starts at the checked drive, still without choosing it.
    m_pDriveList->setCurrentRow(DefaultDrive, QItemSelectionModel::NoUpdate);
    ControlAs<QRadioButton>(InternalFirstId)->setChecked(true);
    ControlAs<QRadioButton>(ScsiId)->setChecked(true);

    connect(m_pDriveList, &QListWidget::itemSelectionChanged, this, &CDiskStoragePage::OnDriveSelected);
    // Clicking the drive already chosen changes no selection but still records the answer.
    connect(m_pDriveList, &QListWidget::itemClicked, this, &CDiskStoragePage::OnDriveSelected);
    // The SCSI radio is stored as "All", so the stored code does not always match the label.
    const std::array<std::pair<int, QString>, 3> controllers{{{ScsiId, QStringLiteral("All")},
                                                              {ZorvaId, QStringLiteral("ZORVA")},
                                                              {FibreId, QStringLiteral("Fibre")}}};
    // The code is captured by value, because the table is gone by the time a radio is chosen.
    for (const auto& [id, code] : controllers)
        OnRadioChosen(ControlAs<QRadioButton>(id), this, [this, code] { OnController(code); });
    OnRadioChosen(ControlAs<QRadioButton>(InternalFirstId), this, [this] { OnPlacement(1); });
    OnRadioChosen(ControlAs<QRadioButton>(NoInternalId), this, [this] { OnPlacement(0); });
}

// Arriving gives the focus to the chosen controller, not to the drive list,
// whose focus frame would mark a drive that is not the checked one.
QWidget* CDiskStoragePage::FirstField() const
{
    for (int id : {ScsiId, ZorvaId, FibreId}) {
        auto* radio = ControlAs<QRadioButton>(id);
        if (radio->isChecked())
            return radio;
    }
    // Reached only when no controller is checked.
    return CWizardPage::FirstField();
}

// A click on a new drive gets here twice, through the selection change and through the click, with
// the same result.
void CDiskStoragePage::OnDriveSelected()
{
    const QList<QListWidgetItem*> selected = m_pDriveList->selectedItems();
    // -1 means that nothing is selected: the check mark and the stored drive stay, yet the inputs
    // are still marked changed.
    const int position = selected.isEmpty() ? -1 : m_pDriveList->row(selected.first());
    if (position >= 0) {
        // Rewriting all rows leaves exactly one check mark, whichever row held it before.
        for (int row = 0; row < m_pDriveList->count(); ++row)
            m_pDriveList->item(row)->setCheckState(row == position ? Qt::Checked : Qt::Unchecked);
        if (position < int(Drives.size()))
            g_pSizingInputs->SetDriveSize(QString::fromLatin1(Drives.at(size_t(position)).code));
    }
    g_pSizingInputs->m_bChanged = 1;
}

void CDiskStoragePage::OnController(const QString& code)
{
    g_pSizingInputs->SetDiskController(code);
    g_pSizingInputs->m_bChanged = 1;
}

// 1 uses the internal bays first, 0 leaves them out.
void CDiskStoragePage::OnPlacement(int placement)
{
    g_pSizingInputs->SetDiskPlacement(placement);
    g_pSizingInputs->m_bChanged = 1;
}
