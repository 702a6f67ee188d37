/*
 * Collects three whole numbers about an installation and lets the user go on only when all of them
 * are above zero. Each text change reads the fields back into the members, then updates that
 * field's flag and the Next button. Leaving the page copies the numbers into the shared g_pTotals,
 * while a new road clears both the page and those totals.
 */
#include "interview/ui/COfflineInterviewPage.h"

#include "postoffice/CPostOfficeTotals.h"
#include "wizard/WizardFrame.h"
#include "platform/ui/DataExchange.h"
#include "postoffice/PostOfficeGlobals.h"

#include <QLineEdit>

COfflineInterviewPage::COfflineInterviewPage()
    : CWizardPage(Layout())
{
}

DialogTemplate COfflineInterviewPage::Layout()
{
    using K = ControlKind;
    return {138, 201, 137, QStringLiteral("Offline Interview"),
            {
                {K::Static, -1, 14, 15, 60, 16, QStringLiteral("Total &Post Office")},
                {K::Edit, PostOfficesId, 90, 14, 56, 14, {}, ControlStyle::Digits, {},
                 QStringLiteral("Between 1 and 10000")},
                {K::Static, -1, 14, 45, 60, 16, QStringLiteral("Total &Storage (MB)")},
                {K::Edit, StorageId, 90, 44, 56, 14, {}, ControlStyle::Digits, {},
                 QStringLiteral("Between 1 and 100000")},
                {K::Static, -1, 13, 75, 60, 16, QStringLiteral("Total &Users")},
                {K::Edit, UsersId, 90, 74, 56, 14, {}, ControlStyle::Digits, {},
                 QStringLiteral("Between 1 and 10000")},
            }};
}

void COfflineInterviewPage::OnInitDialog()
{
    m_pPostOffices = ControlAs<QLineEdit>(PostOfficesId);
    m_pStorage = ControlAs<QLineEdit>(StorageId);
    m_pUsers = ControlAs<QLineEdit>(UsersId);
    // Filled in before the connections below, so these first texts do not run OnFieldChanged.
    for (QLineEdit* edit : {m_pPostOffices, m_pStorage, m_pUsers})
        edit->setText(QStringLiteral("0"));
    connect(m_pPostOffices, &QLineEdit::textChanged, this,
            [this] { OnFieldChanged(m_nPostOffices, m_bPostOfficesValid, m_bUsersValid, m_bStorageValid); });
    connect(m_pStorage, &QLineEdit::textChanged, this,
            [this] { OnFieldChanged(m_nStorageMB, m_bStorageValid, m_bUsersValid, m_bPostOfficesValid); });
    connect(m_pUsers, &QLineEdit::textChanged, this,
            [this] { OnFieldChanged(m_nUsers, m_bUsersValid, m_bPostOfficesValid, m_bStorageValid); });
}

void COfflineInterviewPage::DoDataExchange(DataExchange& dx)
{
    // Zero lies within these bounds because it is the starting text of each field; OnFieldChanged
    // is what holds Next back at zero.
    dx.Int(m_pPostOffices, m_nPostOffices, 0, 10000);
    dx.Int(m_pStorage, m_nStorageMB, 0, 100000);
    dx.Int(m_pUsers, m_nUsers, 0, 10000);
}

void COfflineInterviewPage::OnFieldChanged(const int& value, int& valid, const int& otherValid1,
                                           const int& otherValid2)
{
    // The value parameter refers to a member, so the fields must be read before it is tested;
    // otherwise the test would see the number from before the edit. With 5 post offices and 200 MB
    // already valid, typing 0 users clears only the users flag and disables Next.
    ReadFields();
    if (value <= 0) {
        valid = 0;
        EnableNext(0);
        return;
    }
    valid = 1;
    if (otherValid1 == 1 && otherValid2 == 1)
        EnableNext(1);
}

void COfflineInterviewPage::EnableNext(int enable)
{
    if (WizardFrame* frame = Frame())
        frame->EnableNext(enable);
}

void COfflineInterviewPage::StoreTotals()
{
    g_pTotals->m_nUsers = m_nUsers;
    // Whole numbers up to the field's limit of 100000 fit a float exactly, so the conversion loses
    // nothing.
    g_pTotals->m_fStorageMB = float(m_nStorageMB);
    g_pTotals->m_nPostOffices = m_nPostOffices;
}

void COfflineInterviewPage::Reset()
{
    *g_pTotals = CPostOfficeTotals();
    m_nPostOffices = m_nStorageMB = m_nUsers = 0;
    m_bPostOfficesValid = m_bStorageValid = m_bUsersValid = 0;
    for (QLineEdit* edit : {m_pPostOffices, m_pStorage, m_pUsers})
        SetEditText(edit, QStringLiteral("0"));
    EnableNext(0);
    ReadFields();
}

bool COfflineInterviewPage::IsComplete() const
{
    return m_bPostOfficesValid == 1 && m_bStorageValid == 1 && m_bUsersValid == 1;
}

void COfflineInterviewPage::OnArrive(bool newRoad)
{
    if (newRoad)
        Reset();
    // Without a new road the earlier numbers and flags are kept, so a page completed before has
    // Next enabled at once; after a reset this gives 0.
    EnableNext(IsComplete());
}
