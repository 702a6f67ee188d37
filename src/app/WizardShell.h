#pragma once

#include "session/AppShell.h"
#include "wizard/WizardPages.h"

#include <array>
#include <memory>

class CWizardDlg;
class CWizardPage;

// The user interface side of start-up: the wizard frame and its nine pages,
// which it owns (the frame only shows them).
class WizardShell : public AppShell {
public:
    WizardShell();
    ~WizardShell() override;

    void SetDialogColours() override;
    // Creates the wizard, runs it modally and destroys it.
    void RunSession() override;
    int CurrentPageIndex() const override;

    // The pieces of RunSession, for runs that drive the frame without blocking.
    void CreateWizard();
    void DestroyWizard();
    CWizardDlg* Frame() const { return m_pFrame.get(); }

private:
    std::unique_ptr<CWizardDlg> m_pFrame;
    std::array<std::unique_ptr<CWizardPage>, WizardPage::Count> m_pages;
};
