#pragma once

#include "session/AppShell.h"

#include <vector>

class CWizardDlg;
class CWizardPage;

// The user interface side of start-up: the wizard frame and its nine pages.
class WizardShell : public AppShell {
public:
    ~WizardShell() override;

    void SetDialogColours() override;
    // Creates the wizard, runs it modally and destroys it.
    void RunWizard() override;
    int CurrentPageIndex() const override;

    // The pieces of RunWizard, for runs that drive the frame without blocking.
    void CreateWizard();
    void DestroyWizard();
    CWizardDlg* Frame() const { return m_pFrame; }

private:
    CWizardDlg* m_pFrame = nullptr;
    std::vector<CWizardPage*> m_pages;
};
