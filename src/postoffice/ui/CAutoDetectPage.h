#pragma once

#include "wizard/ui/CWizardPage.h"

#include <QList>

class CPostOffice;
class CWizardDlg;
class QLabel;
class QListWidget;
class QPushButton;

// Wizard page 2: the available and the selected post offices of the detected
// cc:Mail installation, with their totals. The page owns the records of both
// lists; a record is in exactly one of them.
class CAutoDetectPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int AddPostOfficeId = 1018;
    static constexpr int RemoveId = 4;
    static constexpr int RemoveAllId = 5;
    static constexpr int SelectedListId = 1003;
    static constexpr int UsersTotalId = 1020;
    static constexpr int StorageTotalId = 1021;
    static constexpr int AvailableListId = 1038;
    static constexpr int AddId = 1036;
    static constexpr int AddAllId = 1032;
    static constexpr int UsersLabelId = 1019;
    static constexpr int StorageLabelId = 1022;
    static constexpr int SelectedLabelId = 1023;
    static constexpr int AvailableLabelId = 1024;

    CAutoDetectPage();
    ~CAutoDetectPage() override;

    static DialogTemplate Layout();

    // Moves every selected post office back to the available list, as "<<"
    // does; with nothing selected, only the totals are put back to 0, since
    // the offline page may have written its own.
    void ResetSelection();
    // 1 when at least one post office is selected.
    int HasSelection() const;

    // 1 when a record of that list has the name, ignoring case.
    int IsSelected(const QString& name) const;
    int IsAvailable(const QString& name) const;
    // The first record whose name is the text of the list's entry at index; null for none.
    CPostOffice* FindAvailable(int index) const;
    CPostOffice* FindSelected(int index) const;
    void UpdateTotalsDisplay();

    CWizardDlg* m_pFrame = nullptr;
    QListWidget* m_availableList = nullptr;
    QListWidget* m_selectedList = nullptr;
    QPushButton* m_btnAddAll = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QLabel* m_usersTotal = nullptr;
    QLabel* m_storageTotal = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnRemoveAll = nullptr;
    QList<CPostOffice*> m_availablePOs;
    QList<CPostOffice*> m_selectedPOs;

protected:
    void OnInitDialog() override;

private:
    void OnAddPostOffice();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnSelectedDoubleClicked();
    void MoveToSelected(int index, CPostOffice* record);
    // Buttons and Next after a login dialog has added what it read.
    void AfterLogin();
};

// The selection page of the running wizard, for the frame; null while there is none.
extern CAutoDetectPage* g_pAutoDetectPage;
