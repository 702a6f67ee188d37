#include "postoffice/ui/CAutoDetectPage.h"

#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "postoffice/PostOfficeLibrary.h"
#include "postoffice/ui/CPostOfficeInfoDlg.h"
#include "postoffice/ui/CPostOfficeLoginDlg.h"
#include "wizard/WizardFrame.h"

#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// The most entries one press of ">" moves.
constexpr int MaxMovedAtOnce = 256;

CPostOffice* RecordAt(const QList<CPostOffice*>& records, int index)
{
    return index >= 0 && index < records.size() ? records.at(index) : nullptr;
}

// Adds an entry for each record beyond the list's rows, in one insertion.
void AppendEntries(QListWidget* list, const QList<CPostOffice*>& records)
{
    QStringList names;
    for (qsizetype i = list->count(); i < records.size(); ++i)
        names << records.at(i)->m_strName;
    if (!names.isEmpty())
        list->addItems(names);
}

}

// A new wizard starts from no post offices, as a new session does.
CAutoDetectPage::CAutoDetectPage()
    : CWizardPage(Layout())
{
    if (g_pTotals)
        *g_pTotals = CPostOfficeTotals();
    if (g_pPostOffices)
        g_pPostOffices->Clear();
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
        // One line of text each: the view need not measure every entry of a large store.
        list->setUniformItemSizes(true);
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
    OnOpenLine(m_selectedList, [this] { OnSelectedDoubleClicked(); });
}

void CAutoDetectPage::ResetSelection()
{
    if (g_pPostOffices->Selected().isEmpty()) {
        *g_pTotals = CPostOfficeTotals();
        return;
    }
    OnRemoveAll();
}

int CAutoDetectPage::HasSelection() const
{
    return g_pPostOffices->Selected().isEmpty() ? 0 : 1;
}

void CAutoDetectPage::OnArrive(bool newRoad)
{
    // The offline page may have written its own totals.
    if (newRoad)
        ResetSelection();
    EnableNext(HasSelection());
}

void CAutoDetectPage::EnableNext(int enable)
{
    if (WizardFrame* frame = Frame())
        frame->EnableNext(enable);
}

CPostOffice* CAutoDetectPage::FindAvailable(int index) const
{
    return RecordAt(g_pPostOffices->Available(), index);
}

CPostOffice* CAutoDetectPage::FindSelected(int index) const
{
    return RecordAt(g_pPostOffices->Selected(), index);
}

void CAutoDetectPage::AfterLogin()
{
    AppendEntries(m_selectedList, g_pPostOffices->Selected());
    AppendEntries(m_availableList, g_pPostOffices->Available());
    if (m_selectedList->count() > 0) {
        m_btnRemoveAll->setEnabled(true);
        EnableNext(1);
    }
    if (m_availableList->count() > 0)
        m_btnAddAll->setEnabled(true);
    UpdateTotalsDisplay();
}

bool CAutoDetectPage::Login(const QString& name, const QString& location, bool preset)
{
    CPostOfficeLoginDlg login(*g_pPostOffices, window());
    if (preset)
        login.Preset(name, location);
    const bool read = RunDialog(login) == QDialog::Accepted;
    AfterLogin();
    return read;
}

void CAutoDetectPage::OnAddPostOffice()
{
    QString location, name;
    const bool preset = ThePostOfficeLibrary().VimDefaultPostOffice(location, name) == 0;
    Login(name, location, preset);
}

void CAutoDetectPage::MoveToSelected(int index)
{
    CPostOffice* record = FindAvailable(index);
    if (record->m_bRead == 1) {
        g_pTotals->m_nUsers += record->m_nUsers;
        g_pTotals->m_fStorageMB += record->m_fStorageMB;
        g_pTotals->m_nPostOffices += record->m_nPostOffices;
        UpdateTotalsDisplay();
        g_pPostOffices->Select(index);
        m_selectedList->addItem(record->m_strName);
        delete m_availableList->takeItem(index);
        m_btnAddAll->setEnabled(true);
        return;
    }
    if (!Login(record->m_strName, record->m_strLocation, true))
        return;
    // The read record is on the selected side now; the unread one goes. What
    // the read added to the available side came after it.
    g_pPostOffices->RemoveAvailable(index);
    delete m_availableList->takeItem(index);
}

void CAutoDetectPage::FocusAfterMove(QPushButton* pressed, bool hadFocus, QListWidget* filled)
{
    if (hadFocus && !pressed->isEnabled())
        filled->setFocus(Qt::OtherFocusReason);
}

void CAutoDetectPage::OnAdd()
{
    const bool hadFocus = m_btnAdd->hasFocus();
    QList<int> indices;
    for (const QListWidgetItem* item : m_availableList->selectedItems())
        indices << m_availableList->row(item);
    std::sort(indices.begin(), indices.end());
    if (indices.size() > MaxMovedAtOnce)
        indices.resize(MaxMovedAtOnce);
    for (auto it = indices.crbegin(); it != indices.crend(); ++it)
        MoveToSelected(*it);
    m_btnAdd->setEnabled(false);
    if (m_selectedList->count() > 0)
        m_btnRemoveAll->setEnabled(true);
    EnableNext(1);
    if (m_availableList->count() == 0)
        m_btnAddAll->setEnabled(false);
    FocusAfterMove(m_btnAdd, hadFocus, m_selectedList);
}

void CAutoDetectPage::OnAddAll()
{
    const bool hadFocus = m_btnAddAll->hasFocus();
    const int n = m_availableList->count();
    for (int index = n - 1; index >= 0; --index)
        MoveToSelected(index);
    m_btnRemove->setEnabled(false);
    if (m_selectedList->count() > 0)
        m_btnRemoveAll->setEnabled(true);
    m_btnAdd->setEnabled(false);
    if (m_availableList->count() == 0)
        m_btnAddAll->setEnabled(false);
    EnableNext(1);
    UpdateTotalsDisplay();
    FocusAfterMove(m_btnAddAll, hadFocus, m_selectedList);
}

void CAutoDetectPage::OnRemove()
{
    const bool hadFocus = m_btnRemove->hasFocus();
    const int index = m_selectedList->currentRow();
    CPostOffice* record = FindSelected(index);
    if (!record)
        return;
    delete m_selectedList->takeItem(index);
    g_pTotals->m_nUsers -= record->m_nUsers;
    g_pTotals->m_nPostOffices -= record->m_nPostOffices;
    g_pPostOffices->Deselect(index);
    // Summed afresh rather than taken away: a float sum does not give its
    // parts back exactly, and nothing selected could show -0.0.
    float storageMB = 0.0f;
    for (const CPostOffice* selected : g_pPostOffices->Selected())
        storageMB += selected->m_fStorageMB;
    g_pTotals->m_fStorageMB = storageMB;
    UpdateTotalsDisplay();
    m_availableList->addItem(record->m_strName);
    m_btnRemove->setEnabled(false);
    m_btnAddAll->setEnabled(true);
    if (m_selectedList->count() == 0) {
        m_btnRemoveAll->setEnabled(false);
        EnableNext(0);
    }
    FocusAfterMove(m_btnRemove, hadFocus, m_availableList);
}

void CAutoDetectPage::OnRemoveAll()
{
    const bool hadFocus = m_btnRemoveAll->hasFocus();
    m_selectedList->clear();
    g_pPostOffices->DeselectAll();
    AppendEntries(m_availableList, g_pPostOffices->Available());
    *g_pTotals = CPostOfficeTotals();
    m_btnRemove->setEnabled(false);
    m_btnRemoveAll->setEnabled(false);
    m_btnAddAll->setEnabled(true);
    EnableNext(0);
    UpdateTotalsDisplay();
    FocusAfterMove(m_btnRemoveAll, hadFocus, m_availableList);
}

void CAutoDetectPage::OnSelectedDoubleClicked()
{
    CPostOfficeInfoDlg info(FindSelected(m_selectedList->currentRow()), window());
    RunDialog(info);
}

// Copies g_pTotals into the two labels; nothing refreshes them by itself, so call this after the
// totals have changed.
void CAutoDetectPage::UpdateTotalsDisplay()
{
    m_storageTotal->setText(CPostOffice::FormatStorage(g_pTotals->m_fStorageMB));
    m_usersTotal->setText(QString::asprintf("%d", g_pTotals->m_nUsers));
}
