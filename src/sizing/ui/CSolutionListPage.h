#pragma once

#include "answers/CAnswers.h"
#include "sizing/CSolution.h"
#include "wizard/ui/CWizardPage.h"

#include <QList>

#include <memory>

class CSizerProgressDlg;
class QListWidget;
class QPushButton;

// Wizard page 8: the proposed solutions in a check list and the report
// buttons. Creating the page prepares the report workspace.
class CSolutionListPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int SolutionListId = 1028;
    static constexpr int GenerateId = 1024;
    static constexpr int MailId = 3;
    static constexpr int ViewId = 4;
    static constexpr int SaveId = 1025;

    CSolutionListPage();
    ~CSolutionListPage() override;

    static DialogTemplate Layout();

    // Called by the frame on every arrival at this page with the changed flag
    // of the sizing inputs: recomputes and refills the list when it is set.
    void FillSolutionList(int bChanged);
    // Next has no page to go to; the list is filled afresh when an answer changed.
    void OnArrive(bool newRoad) override;
    // Proposes the solutions into the sizing inputs, showing "Sizer Progress"
    // meanwhile; 1 when at least one was found.
    int ComputeSolutions();

    // The report actions.
    void GenerateReport();
    QString ReplacePlaceholder(const QString& name) const;
    void UpdateReportButtons();
    void SaveReport();
    void ViewReport();
    void ConfigureSolution();
    void MailReport();

protected:
    void OnInitDialog() override;

private:
    void DisableReportButtons();
    QList<CSolution> CheckedSolutions() const;

    std::unique_ptr<CSizerProgressDlg> m_pProgress;
    // The answers the report in the workspace was made from: saved beside it,
    // even when an answer has changed since.
    CAnswers m_reportAnswers;

public:
    QListWidget* m_solutionList = nullptr;
    QPushButton* m_btnGenerate = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnMail = nullptr;
    QPushButton* m_btnView = nullptr;
    QString m_strReportPath;
    QString m_strTemplatePath;
};
