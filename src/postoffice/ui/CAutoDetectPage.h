#pragma once

#include "wizard/ui/CWizardPage.h"

class CWizardDlg;
class QLabel;
class QListWidget;
class QPushButton;

// Wizard page 2: the available and the selected post offices of the detected
// cc:Mail installation, with their totals.
class CAutoDetectPage : public CWizardPage {
    Q_OBJECT
public:
    CAutoDetectPage();

    static DialogTemplate Layout();

    // Moves every selected post office back to the available list, as "<<" does;
    // either way the totals are those of the (now empty) selection.
    void ResetSelection();
    // 1 when at least one post office is selected.
    int HasSelection() const;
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

protected:
    void OnInitDialog() override;

private:
    void OnRemoveAll();
};

// The selection page of the running wizard, for the frame; null while there is none.
extern CAutoDetectPage* g_pAutoDetectPage;
