#include "postoffice/ui/CAutoDetectPage.h"

#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/PostOfficeLibrary.h"
#include "postoffice/ui/CPostOfficeInfoDlg.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "wizard/ui/CWizardDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

CAutoDetectPage* g_pAutoDetectPage = nullptr;

namespace {

// The most entries one press of ">" moves.
constexpr int MaxMovedAtOnce = 256;

CPostOffice* FindByName(const QList<CPostOffice*>& records, const QString& name)
{
    for (CPostOffice* record : records) {
        if (CPostOffice::IsSameName(record->m_strName, name))
            return record;
    }
    return nullptr;
}

CPostOffice* FindForEntry(const QListWidget* list, const QList<CPostOffice*>& records, int index)
{
    const QListWidgetItem* item = index >= 0 ? list->item(index) : nullptr;
    return item ? FindByName(records, item->text()) : nullptr;
}

}

CAutoDetectPage::CAutoDetectPage()
    : CWizardPage(Layout())
{
    if (g_pTotals)
        *g_pTotals = CPostOfficeTotals();
}

CAutoDetectPage::~CAutoDetectPage()
{
    qDeleteAll(m_availablePOs);
    qDeleteAll(m_selectedPOs);
}

DialogTemplate CAutoDetectPage::Layout()
{
    using K = ControlKind;
    const unsigned off = ControlStyle::Disabled;
    return {137, 256, 161, QStringLiteral("Auto Detect Current cc:Mail Installation"),
            {
                {K::Static, UsersLabelId, 7, 7, 42, 12, QStringLiteral("Total Users")},
                {K::Static, UsersTotalId, 48, 7, 42, 12, {}},
                {K::Static, StorageLabelId, 106, 7, 53, 12, QStringLiteral("Total Storage")},
                {K::Static, StorageTotalId, 164, 7, 42, 12, {}},
                {K::Static, AvailableLabelId, 17, 21, 70, 12, QStringLiteral("Available Post Offices")},
                {K::ListBox, AvailableListId, 17, 34, 70, 104, {}, ControlStyle::MultiSelect,
                 QStringLiteral("Available Post Offices")},
                {K::Button, AddId, 103, 41, 34, 13, QStringLiteral(">"), off, QStringLiteral("Select")},
                {K::Button, AddAllId, 103, 63, 34, 13, QStringLiteral(">>"), off, QStringLiteral("Select all")},
                {K::Button, RemoveId, 103, 86, 34, 13, QStringLiteral("<"), off, QStringLiteral("Move back")},
                {K::Button, RemoveAllId, 103, 107, 34, 13, QStringLiteral("<<"), off, QStringLiteral("Move all back")},
                {K::Static, SelectedLabelId, 154, 21, 71, 12, QStringLiteral("Selected Post Offices")},
                {K::ListBox, SelectedListId, 155, 33, 68, 105, {}, ControlStyle::MultiSelect,
                 QStringLiteral("Selected Post Offices")},
                {K::Button, AddPostOfficeId, 92, 124, 62, 14, QStringLiteral("&Add Post Office")},
                {K::Static, -1, 40, 140, 188, 10,
                 QStringLiteral("Add your first post office. Others will be added automatically.")},
            }};
}

void CAutoDetectPage::OnInitDialog()
{
    m_pFrame = Frame();
    m_availableList = ControlAs<QListWidget>(AvailableListId);
    m_selectedList = ControlAs<QListWidget>(SelectedListId);
    m_btnAddAll = ControlAs<QPushButton>(AddAllId);
    m_btnAdd = ControlAs<QPushButton>(AddId);
    m_usersTotal = ControlAs<QLabel>(UsersTotalId);
    m_storageTotal = ControlAs<QLabel>(StorageTotalId);
    m_btnRemove = ControlAs<QPushButton>(RemoveId);
    m_btnRemoveAll = ControlAs<QPushButton>(RemoveAllId);
    for (QListWidget* list : {m_availableList, m_selectedList}) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(ControlAs<QPushButton>(AddPostOfficeId), &QPushButton::clicked, this, &CAutoDetectPage::OnAddPostOffice);
    connect(m_btnAdd, &QPushButton::clicked, this, &CAutoDetectPage::OnAdd);
    connect(m_btnAddAll, &QPushButton::clicked, this, &CAutoDetectPage::OnAddAll);
    connect(m_btnRemove, &QPushButton::clicked, this, &CAutoDetectPage::OnRemove);
    connect(m_btnRemoveAll, &QPushButton::clicked, this, &CAutoDetectPage::OnRemoveAll);
    // ">" and "<" are there while their list has a selection.
    connect(m_availableList, &QListWidget::itemSelectionChanged, this,
            [this] { m_btnAdd->setEnabled(!m_availableList->selectedItems().isEmpty()); });
    connect(m_selectedList, &QListWidget::itemSelectionChanged, this,
            [this] { m_btnRemove->setEnabled(!m_selectedList->selectedItems().isEmpty()); });
    connect(m_selectedList, &QListWidget::itemDoubleClicked, this, &CAutoDetectPage::OnSelectedDoubleClicked);
}

void CAutoDetectPage::ResetSelection()
{
    if (!m_selectedList->count() && m_selectedPOs.isEmpty()) {
        *g_pTotals = CPostOfficeTotals();
        return;
    }
    OnRemoveAll();
}

int CAutoDetectPage::HasSelection() const
{
    return m_selectedPOs.isEmpty() ? 0 : 1;
}

int CAutoDetectPage::IsSelected(const QString& name) const
{
    return FindByName(m_selectedPOs, name) ? 1 : 0;
}

int CAutoDetectPage::IsAvailable(const QString& name) const
{
    return FindByName(m_availablePOs, name) ? 1 : 0;
}

CPostOffice* CAutoDetectPage::FindAvailable(int index) const
{
    return FindForEntry(m_availableList, m_availablePOs, index);
}

CPostOffice* CAutoDetectPage::FindSelected(int index) const
{
    return FindForEntry(m_selectedList, m_selectedPOs, index);
}

void CAutoDetectPage::AfterLogin()
{
    if (m_selectedList->count() > 0) {
        m_btnRemoveAll->setEnabled(true);
        if (m_pFrame)
            m_pFrame->EnableNext(1);
    }
    if (m_availableList->count() > 0)
        m_btnAddAll->setEnabled(true);
    UpdateTotalsDisplay();
}

void CAutoDetectPage::OnAddPostOffice()
{
    CPostOfficeLoginDlg login(*this);
    QString location, name;
    if (ThePostOfficeLibrary().VimDefaultPostOffice(location, name) == 0)
        login.Preset(name, location);
    login.exec();
    AfterLogin();
}

void CAutoDetectPage::MoveToSelected(int index, CPostOffice* record)
{
    if (record->m_bRead == 1) {
        g_pTotals->m_nUsers += record->m_nUsers;
        g_pTotals->m_fStorageMB += record->m_fStorageMB;
        g_pTotals->m_nPostOffices += record->m_nPostOffices;
        UpdateTotalsDisplay();
        m_selectedPOs.append(record);
        m_selectedList->addItem(record->m_strName);
        m_availablePOs.removeOne(record);
        delete m_availableList->takeItem(index);
        m_btnAddAll->setEnabled(true);
        return;
    }
    CPostOfficeLoginDlg login(*this);
    login.Preset(record->m_strName, record->m_strLocation);
    if (login.exec() != QDialog::Accepted)
        return;
    AfterLogin();
    // The read record is on the selected side now; the unread one goes.
    m_availablePOs.removeOne(record);
    delete record;
    delete m_availableList->takeItem(index);
}

void CAutoDetectPage::OnAdd()
{
    QList<int> indices;
    for (const QListWidgetItem* item : m_availableList->selectedItems())
        indices << m_availableList->row(item);
    std::sort(indices.begin(), indices.end());
    if (indices.size() > MaxMovedAtOnce)
        indices.resize(MaxMovedAtOnce);
    for (auto it = indices.crbegin(); it != indices.crend(); ++it) {
        if (CPostOffice* record = FindAvailable(*it))
            MoveToSelected(*it, record);
    }
    m_btnAdd->setEnabled(false);
    if (m_selectedList->count() > 0)
        m_btnRemoveAll->setEnabled(true);
    if (m_pFrame)
        m_pFrame->EnableNext(1);
    if (m_availableList->count() == 0)
        m_btnAddAll->setEnabled(false);
}

void CAutoDetectPage::OnAddAll()
{
    const int n = m_availableList->count();
    for (int index = n - 1; index >= 0; --index) {
        if (CPostOffice* record = FindAvailable(index))
            MoveToSelected(index, record);
    }
    m_btnRemove->setEnabled(false);
    if (m_selectedList->count() > 0)
        m_btnRemoveAll->setEnabled(true);
    m_btnAdd->setEnabled(false);
    if (m_availableList->count() == 0)
        m_btnAddAll->setEnabled(false);
    if (m_pFrame)
        m_pFrame->EnableNext(1);
    UpdateTotalsDisplay();
}

void CAutoDetectPage::OnRemove()
{
    const int index = m_selectedList->currentRow();
    if (index < 0)
        return;
    CPostOffice* record = FindSelected(index);
    delete m_selectedList->takeItem(index);
    if (record) {
        g_pTotals->m_nUsers -= record->m_nUsers;
        g_pTotals->m_fStorageMB -= record->m_fStorageMB;
        g_pTotals->m_nPostOffices -= record->m_nPostOffices;
        UpdateTotalsDisplay();
        m_availablePOs.append(record);
        m_availableList->addItem(record->m_strName);
        m_selectedPOs.removeOne(record);
    }
    m_btnRemove->setEnabled(false);
    m_btnAddAll->setEnabled(true);
    if (m_selectedList->count() == 0) {
        m_btnRemoveAll->setEnabled(false);
        if (m_pFrame)
            m_pFrame->EnableNext(0);
    }
}

void CAutoDetectPage::OnRemoveAll()
{
    m_selectedList->clear();
    for (CPostOffice* record : std::as_const(m_selectedPOs)) {
        m_availablePOs.append(record);
        m_availableList->addItem(record->m_strName);
    }
    m_selectedPOs.clear();
    *g_pTotals = CPostOfficeTotals();
    m_btnRemove->setEnabled(false);
    m_btnRemoveAll->setEnabled(false);
    m_btnAddAll->setEnabled(true);
    if (m_pFrame)
        m_pFrame->EnableNext(0);
    UpdateTotalsDisplay();
}

void CAutoDetectPage::OnSelectedDoubleClicked()
{
    CPostOfficeInfoDlg info(*this, window());
    info.exec();
}

void CAutoDetectPage::UpdateTotalsDisplay()
{
    m_storageTotal->setText(CPostOffice::FormatStorage(g_pTotals->m_fStorageMB));
    m_usersTotal->setText(QString::asprintf("%d", g_pTotals->m_nUsers));
}
