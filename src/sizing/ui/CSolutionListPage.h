#pragma once

#include "wizard/ui/CWizardPage.h"

class QListWidget;
class QPushButton;

// Wizard page 8: the proposed solutions in a check list and the report buttons.
class CSolutionListPage : public CWizardPage {
    Q_OBJECT
public:
    CSolutionListPage();

    static DialogTemplate Layout();

    // Called by the frame on every arrival at this page with the changed flag
    // of the sizing inputs: recomputes and refills the list when it is set.
    void FillSolutionList(int bChanged);
    // Proposes the solutions into the sizing inputs, showing "Sizer Progress"
    // meanwhile; 1 when at least one was found.
    int ComputeSolutions();

protected:
    void OnInitDialog() override;

private:
    void DisableReportButtons();

public:
    QListWidget* m_solutionList = nullptr;
    QPushButton* m_btnGenerate = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnMail = nullptr;
    QPushButton* m_btnView = nullptr;
};
