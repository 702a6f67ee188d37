#pragma once

#include "wizard/ui/CWizardPage.h"

// Wizard page 1: detect the cc:Mail installation or type its totals.
class CInterviewMethodPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int AutoDetectId = 1000;
    static constexpr int OfflineId = 1001;

    CInterviewMethodPage();
    static DialogTemplate Layout();

    // The road goes through the auto-detect page or the offline page, as chosen.
    void OnLeave() override;

protected:
    void OnInitDialog() override;
};
