/*
 * Asks for one post office, reads it and records the result in the selection and in the session
 * totals. Preset comes before exec, which fills the fields and then runs the modal loop. Each edit
 * passes through OnFieldChanged, which copies the fields into the members and enables Next once
 * all three hold text. OnNext does the reading, and changes the selection and g_pTotals only after
 * the read has succeeded.
 */
#include "postoffice/ui/CPostOfficeLoginDlg.h"

#include "platform/MessageBoxService.h"
#include "platform/ui/DialogBuilder.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/ui/CParsingProgressDlg.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

DialogTemplate Layout()
{
    using K = ControlKind;
    // Next starts disabled to agree with the three given flags, which start at 0; OnFieldChanged
    // is what enables it.
    return {136, 234, 170, QStringLiteral("Post Office Information"),
            {
                {K::DefaultButton, CPostOfficeLoginDlg::NextId, 13, 149, 50, 14, QStringLiteral("&Next"),
                 ControlStyle::Disabled},
                {K::Button, CPostOfficeLoginDlg::CancelId, 84, 149, 50, 14, QStringLiteral("Cancel")},
                {K::Static, -1, 20, 21, 63, 17, QStringLiteral("Post Office Name")},
                {K::Static, -1, 20, 54, 65, 21, QStringLiteral("Post Office Location")},
                {K::Static, -1, 20, 91, 58, 18, QStringLiteral("Post Office Password")},
                {K::Edit, CPostOfficeLoginDlg::NameId, 101, 21, 53, 16, {}, ControlStyle::None,
                 QStringLiteral("Post Office Name")},
                {K::Edit, CPostOfficeLoginDlg::LocationId, 101, 56, 53, 16, {}, ControlStyle::None,
                 QStringLiteral("Post Office Location")},
                {K::Edit, CPostOfficeLoginDlg::PasswordId, 101, 91, 53, 16, {}, ControlStyle::None,
                 QStringLiteral("Post Office Password")},
            }};
}

}

CPostOfficeLoginDlg::CPostOfficeLoginDlg(CPostOfficeSelection& postOffices, QWidget* parent)
    : QDialog(parent)
    , m_postOffices(postOffices)
{
    setObjectName(QStringLiteral("postOfficeLoginDlg"));
    m_controls = DialogBuilder::BuildWindow(this, Layout());

    m_pNext = qobject_cast<QPushButton*>(Control(NextId));
    Field(PasswordId)->setEchoMode(QLineEdit::Password);
    connect(m_pNext, &QPushButton::clicked, this, &CPostOfficeLoginDlg::OnNext);
    connect(qobject_cast<QPushButton*>(Control(CancelId)), &QPushButton::clicked, this, &QDialog::reject);
    // Any change, typed or set by an assistive tool; the preset fills the fields
    // before these flags are read and sets them itself.
    connect(Field(NameId), &QLineEdit::textChanged, this,
            [this](const QString& text) { OnFieldChanged(m_bNameGiven, text); });
    connect(Field(LocationId), &QLineEdit::textChanged, this,
            [this](const QString& text) { OnFieldChanged(m_bLocationGiven, text); });
    connect(Field(PasswordId), &QLineEdit::textChanged, this,
            [this](const QString& text) { OnFieldChanged(m_bPasswordGiven, text); });
}

// Null when the id is unknown or its control is not a line edit.
QLineEdit* CPostOfficeLoginDlg::Field(int id) const
{
    return qobject_cast<QLineEdit*>(Control(id));
}

// Only stores the values; they reach the fields at the next exec. The flag stays set, so each
// later exec fills the fields from them again.
void CPostOfficeLoginDlg::Preset(const QString& name, const QString& location)
{
    m_strPresetName = name;
    m_strPresetLocation = location;
    m_bPreset = 1;
}

// The fields are filled here, before the modal loop starts, so showing the dialog by another route
// would skip the preset.
int CPostOfficeLoginDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CPostOfficeLoginDlg::OnInitDialog()
{
    if (m_bPreset == 1) {
        m_bLocationGiven = 1;
        m_bNameGiven = 1;
        m_strName = m_strPresetName;
        m_strLocation = m_strPresetLocation;
        Field(NameId)->setText(m_strPresetName);
        // Taken from the preset, not from m_strLocation: setting the name may just have run
        // ReadFields, which overwrites m_strLocation with what the location field held until now.
        Field(LocationId)->setText(m_strPresetLocation);
        Field(PasswordId)->clear();
        Field(PasswordId)->setFocus();
    } else {
        Field(NameId)->setFocus();
    }
}

void CPostOfficeLoginDlg::ReadFields()
{
    m_strName = Field(NameId)->text();
    m_strLocation = Field(LocationId)->text();
    m_strPassword = Field(PasswordId)->text();
}

// given is the flag of the field that changed. One empty field is enough to disable Next, while
// enabling it takes all three flags. After a preset, name and location already count as given, so
// the first password character makes it 1, 1, 1 and enables Next.
void CPostOfficeLoginDlg::OnFieldChanged(int& given, const QString& text)
{
    ReadFields();
    if (text.isEmpty()) {
        given = 0;
        m_pNext->setEnabled(false);
        return;
    }
    given = 1;
    if (m_bNameGiven == 1 && m_bLocationGiven == 1 && m_bPasswordGiven == 1)
        m_pNext->setEnabled(true);
}

void CPostOfficeLoginDlg::OnNext()
{
    ReadFields();
    // Tested before the read, by name alone, so that a listed post office is not read again or
    // added to the totals twice.
    if (m_postOffices.IsSelected(m_strName)) {
        MessageBox(QStringLiteral("The Post Office \"%1\" already in list").arg(m_strName));
        accept();
        return;
    }

    CPostOfficeReader reader(m_strLocation, m_strName, m_strPassword);
    CParsingProgressDlg progress(this);
    const int failed = reader.Read(progress);
    // Comes before the failure test: a read stopped because the program is ending closes the
    // dialog without a message box, whatever the read returned.
    if (progress.Stopped()) {
        reject();
        return;
    }
    // Returns without accept or reject, which leaves the dialog open and the fields as typed for
    // another try.
    if (failed != 0 || reader.m_nStatus != CPostOfficeReader::Success) {
        MessageBox(CPostOfficeReader::StatusMessage(reader.m_nStatus));
        return;
    }

    m_postOffices.AddSelected(std::make_unique<CPostOffice>(m_strLocation, m_strName, reader.m_nUsers,
                                                            reader.m_fStorageMB, reader.m_nPostOffices));
    // The totals are running sums over the post offices added: 120 users and a read of 30 make
    // 150. They have to change together with AddSelected.
    g_pTotals->m_nUsers += reader.m_nUsers;
    g_pTotals->m_fStorageMB += reader.m_fStorageMB;
    g_pTotals->m_nPostOffices += reader.m_nPostOffices;
    // Runs after AddSelected, so a directory that names the post office just read finds it already
    // selected. Names already listed are skipped and stay with the reader, which ends with this
    // method; the others are moved into the selection.
    for (std::unique_ptr<CPostOffice>& discovered : reader.m_discovered) {
        if (m_postOffices.IsAvailable(discovered->m_strName) || m_postOffices.IsSelected(discovered->m_strName))
            continue;
        m_postOffices.AddAvailable(std::move(discovered));
    }
    accept();
}
