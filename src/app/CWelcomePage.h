#pragma once

#include "wizard/ui/CWizardPage.h"

// Wizard page 0: the title picture and the way to the vendor settings.
class CWelcomePage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int OptionId = 1044;

    CWelcomePage();
    static DialogTemplate Layout();

protected:
    void OnInitDialog() override;

private:
    void OnOption();
};
