#pragma once

#include "app/AppShell.h"

// The user interface side of start-up.
class WizardShell : public AppShell {
public:
    void SetDialogColours() override;
    void RunWizard() override;
    int CurrentPageIndex() const override;
};
