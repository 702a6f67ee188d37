/*
 * Declares a wizard page with three control ids for the availability choices and a public integer
 * level that starts at 0.
 */
#pragma once

#include "wizard/ui/CWizardPage.h"

// Wizard page 5: the availability level of the proposed servers.
class CAvailabilityPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int StandardId = 1006;
    static constexpr int BusinessCriticalId = 1008;
    static constexpr int AlwaysOnId = 1009;

    CAvailabilityPage();
    static DialogTemplate Layout();

    int m_nLevel = 0;

protected:
    void OnInitDialog() override;

private:
    void SpreadRadios();
    void OnLevel(int level);
};
