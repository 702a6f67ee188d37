#pragma once

#include "wizard/ui/CWizardPage.h"

class CPostOffice;
class QLabel;
class QListWidget;
class QPushButton;

// Wizard page 2: the available and the selected post offices of the detected
// cc:Mail installation, with their totals. The two lists show the session's
// post office records (g_pPostOffices) row for row.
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

    static DialogTemplate Layout();

    // Moves every selected post office back to the available list, as "<<"
    // does; with nothing selected, only the totals are put back to 0, since
    // the offline page may have written its own.
    void ResetSelection();
    // 1 when at least one post office is selected.
    int HasSelection() const;
    // Arriving on a new road starts from nothing; Next follows the selection.
    void OnArrive(bool newRoad) override;

    // The record of the list's entry at index; null for none.
    CPostOffice* FindAvailable(int index) const;
    CPostOffice* FindSelected(int index) const;
    void UpdateTotalsDisplay();
    // Shows the records that a login dialog added, with the buttons, Next and
    // the totals that follow.
    void AfterLogin();

    QListWidget* m_availableList = nullptr;
    QListWidget* m_selectedList = nullptr;
    QPushButton* m_btnAddAll = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QLabel* m_usersTotal = nullptr;
    QLabel* m_storageTotal = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnRemoveAll = nullptr;

protected:
    void OnInitDialog() override;

private:
    void OnAddPostOffice();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnSelectedDoubleClicked();
    void MoveToSelected(int index);
    // Runs a login dialog, preset or not, and shows what it added; true when it read.
    bool Login(const QString& name, const QString& location, bool preset);
    void EnableNext(int enable);
    // A move button that disabled itself while it had the focus hands it to
    // the list it filled, so that Enter reaches Next, not Back.
    void FocusAfterMove(QPushButton* pressed, bool hadFocus, QListWidget* filled);
};
