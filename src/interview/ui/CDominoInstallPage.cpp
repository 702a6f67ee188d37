/*
 * Collects users, mailbox size and additional storage and keeps a total beside them. On arrival
 * the user count comes from the post office totals by way of the sizing inputs. After that,
 * editing an input field reads the fields, recomputes storage and memory through DominoEstimates
 * and stores the results in the sizing inputs. Leaving is refused while the mailbox size is out of
 * range.
 */
#include "interview/ui/CDominoInstallPage.h"

#include "platform/MessageBoxService.h"
#include "platform/NumberFormat.h"
#include "postoffice/CPostOfficeTotals.h"
#include "platform/ui/DataExchange.h"
#include "sizing/CSizingInputs.h"
#include "sizing/DominoEstimates.h"
#include "postoffice/PostOfficeGlobals.h"
#include "sizing/SizingGlobals.h"

#include <QLineEdit>

CDominoInstallPage::CDominoInstallPage()
    : CWizardPage(Layout())
{
}

DialogTemplate CDominoInstallPage::Layout()
{
    using K = ControlKind;
    // The ranges in these texts are applied elsewhere, in DoDataExchange and, for the mailbox, in
    // CanLeave; a new limit has to be changed in both the text and the check.
    return {141, 225, 161, QStringLiteral("Domino Server Install Information"),
            {
                {K::GroupBox, -1, 7, 7, 204, 44, QStringLiteral("Lotus Domino and Notes User Account Information")},
                {K::Static, -1, 17, 22, 122, 25,
                 QStringLiteral("How many Lotus Domino and Notes &users would you like to configure? (1-10,000 users)")},
                {K::Edit, UsersId, 161, 26, 42, 13, {}, ControlStyle::None, {}, QStringLiteral("Between 1 and 10000")},
                {K::GroupBox, -1, 7, 60, 204, 81, QStringLiteral("Storage Size per Server")},
                {K::Static, -1, 13, 76, 148, 18, QStringLiteral("Estimate &mailbox size per user(2MB - 100MB)")},
                {K::Edit, MailboxId, 162, 74, 42, 15, {}, ControlStyle::None, {}, QStringLiteral("Between 2 and 100")},
                {K::Static, -1, 15, 100, 144, 17, QStringLiteral("&Additional storage required (0GB - 6,000GB)")},
                {K::Edit, AdditionalId, 162, 97, 42, 13, {}, ControlStyle::None, {},
                 QStringLiteral("Between 0 and 6000")},
                {K::Static, -1, 13, 119, 143, 13, QStringLiteral("Total storage size (GB)")},
                {K::Edit, TotalId, 161, 118, 42, 13, {}},
            }};
}

void CDominoInstallPage::OnInitDialog()
{
    m_pUsers = ControlAs<QLineEdit>(UsersId);
    m_pMailbox = ControlAs<QLineEdit>(MailboxId);
    m_pAdditional = ControlAs<QLineEdit>(AdditionalId);
    m_pTotal = ControlAs<QLineEdit>(TotalId);
    m_pUsers->setText(QString::number(m_nUsers));
    m_pMailbox->setText(QString::number(m_nStoragePerUser));
    m_pAdditional->setText(QString::number(m_nAdditionalStorage));
    // Connected after the starting texts are set, so those do not write into the sizing inputs.
    // The total is left out because it is output only.
    for (QLineEdit* edit : {m_pUsers, m_pMailbox, m_pAdditional})
        connect(edit, &QLineEdit::textChanged, this, &CDominoInstallPage::OnFieldChanged);
}

void CDominoInstallPage::DoDataExchange(DataExchange& dx)
{
    dx.Int(m_pAdditional, m_nAdditionalStorage, 0, 6000);
    dx.Int(m_pUsers, m_nUsers, 1, 10000);
    // Read without a range, so a size still being typed, such as the 1 of 15, is left to CanLeave.
    dx.Int(m_pMailbox, m_nStoragePerUser);
}

int CDominoInstallPage::LoadFromInputs()
{
    m_nUsers = g_pSizingInputs->m_nDominoUsers;
    m_nStoragePerUser = g_pSizingInputs->m_nStoragePerUser;
    m_nAdditionalStorage = g_pSizingInputs->m_nAdditionalStorage;
    m_pTotal->setEnabled(false);
    m_pTotal->setText(FormatDouble("%.4f", g_pSizingInputs->m_dTotalStorage));
    SetEditText(m_pUsers, QString::asprintf("%d", m_nUsers));
    return 1;
}

void CDominoInstallPage::OnArrive(bool /*newRoad*/)
{
    // The total goes into the inputs first, because LoadFromInputs takes the users from there;
    // swapped, the page would show the previous count.
    g_pSizingInputs->SetDominoUsers(g_pTotals->m_nUsers);
    LoadFromInputs();
}

bool CDominoInstallPage::CanLeave()
{
    // Both ends pass: 2 and 100 are accepted, 1 and 101 refused.
    if (m_nStoragePerUser >= 2 && m_nStoragePerUser <= 100)
        return true;
    MessageBox(QStringLiteral("Please enter an integer between 2 and 100 for Mailbox Size"));
    // The correction is typed where the refused value stands, not over the users.
    FocusControl(MailboxId);
    return false;
}

void CDominoInstallPage::OnFieldChanged()
{
    // Has to come first: the estimates below work from the members, not from the texts.
    ReadFields();
    m_dTotalStorage = DominoEstimates::TotalStorageGB(m_nUsers, m_nStoragePerUser, m_nAdditionalStorage,
                                                      g_pTotals->m_fStorageMB);
    m_pTotal->setText(FormatDouble("%.4f", m_dTotalStorage));

    // Stored at every edit, not on leaving, so a mailbox size is in the inputs before CanLeave
    // judges it.
    g_pSizingInputs->SetStoragePerUser(m_nStoragePerUser);
    g_pSizingInputs->SetAdditionalStorage(m_nAdditionalStorage);
    g_pSizingInputs->SetTotalStorage(m_dTotalStorage);
    g_pSizingInputs->SetMemoryMB(DominoEstimates::MemoryMB(m_nUsers));
    g_pSizingInputs->SetDominoUsers(m_nUsers);
    g_pSizingInputs->m_bChanged = 1;
}
