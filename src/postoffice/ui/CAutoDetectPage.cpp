#include "postoffice/ui/CAutoDetectPage.h"

#include "postoffice/CPostOfficeTotals.h"
#include "wizard/ui/CWizardDlg.h"
#include "postoffice/PostOfficeGlobals.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

CAutoDetectPage* g_pAutoDetectPage = nullptr;

CAutoDetectPage::CAutoDetectPage()
    : CWizardPage(Layout())
{
    if (g_pTotals)
        *g_pTotals = CPostOfficeTotals();
}

DialogTemplate CAutoDetectPage::Layout()
{
    using K = ControlKind;
    const unsigned off = ControlStyle::Disabled;
    return {137, 256, 161, QStringLiteral("Auto Detect Current cc:Mail Installation"),
            {
                {K::Button, 1018, 92, 124, 62, 14, QStringLiteral("&Add Post Office")},
                {K::Button, 4, 103, 86, 34, 13, QStringLiteral("<"), off, QStringLiteral("Move back")},
                {K::Button, 5, 103, 107, 34, 13, QStringLiteral("<<"), off, QStringLiteral("Move all back")},
                {K::ListBox, 1003, 155, 33, 68, 105, {}, ControlStyle::MultiSelect,
                 QStringLiteral("Selected Post Offices")},
                {K::Static, 1019, 7, 7, 42, 12, QStringLiteral("Total Users")},
                {K::Static, 1020, 48, 7, 42, 12, {}, ControlStyle::None, QStringLiteral("Total Users")},
                {K::Static, 1021, 164, 7, 42, 12, {}, ControlStyle::None, QStringLiteral("Total Storage")},
                {K::Static, 1022, 106, 7, 53, 12, QStringLiteral("Total Storage")},
                {K::ListBox, 1038, 17, 34, 70, 104, {}, ControlStyle::MultiSelect,
                 QStringLiteral("Available Post Offices")},
                {K::Button, 1036, 103, 41, 34, 13, QStringLiteral(">"), off, QStringLiteral("Select")},
                {K::Button, 1032, 103, 63, 34, 13, QStringLiteral(">>"), off, QStringLiteral("Select all")},
                {K::Static, 1023, 154, 21, 71, 12, QStringLiteral("Selected Post Offices")},
                {K::Static, 1024, 17, 21, 70, 12, QStringLiteral("Available Post Offices")},
                {K::Static, -1, 40, 140, 188, 10,
                 QStringLiteral("Add your first post office. Others will be added automatically.")},
            }};
}

void CAutoDetectPage::OnInitDialog()
{
    m_pFrame = Frame();
    m_availableList = ControlAs<QListWidget>(1038);
    m_selectedList = ControlAs<QListWidget>(1003);
    m_btnAddAll = ControlAs<QPushButton>(1032);
    m_btnAdd = ControlAs<QPushButton>(1036);
    m_usersTotal = ControlAs<QLabel>(1020);
    m_storageTotal = ControlAs<QLabel>(1021);
    m_btnRemove = ControlAs<QPushButton>(4);
    m_btnRemoveAll = ControlAs<QPushButton>(5);
    for (QListWidget* list : {m_availableList, m_selectedList}) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(m_btnRemoveAll, &QPushButton::clicked, this, &CAutoDetectPage::OnRemoveAll);
}

void CAutoDetectPage::ResetSelection()
{
    if (m_selectedList->count() > 0) {
        OnRemoveAll();
        return;
    }
    // Nothing is selected, so the totals that the offline page left behind
    // must not count towards the post offices selected from now on.
    *g_pTotals = CPostOfficeTotals();
    UpdateTotalsDisplay();
}

int CAutoDetectPage::HasSelection() const
{
    return m_selectedList->count() > 0 ? 1 : 0;
}

void CAutoDetectPage::OnRemoveAll()
{
    while (m_selectedList->count() > 0)
        m_availableList->addItem(m_selectedList->takeItem(0));
    *g_pTotals = CPostOfficeTotals();
    m_btnRemove->setEnabled(false);
    m_btnRemoveAll->setEnabled(false);
    m_btnAddAll->setEnabled(true);
    if (m_pFrame)
        m_pFrame->EnableNext(0);
    UpdateTotalsDisplay();
}

void CAutoDetectPage::UpdateTotalsDisplay()
{
    m_storageTotal->setText(QString::asprintf("%.1f", double(g_pTotals->m_fStorageMB)));
    m_usersTotal->setText(QString::asprintf("%d", g_pTotals->m_nUsers));
}
