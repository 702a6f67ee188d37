/*
 * Offers two ways of describing an installation and steers the wizard accordingly. The radio
 * buttons keep g_bAutoDetect current, and OnLeave turns that flag into which of the two follow-up
 * pages is enabled.
 */
#include "interview/ui/CInterviewMethodPage.h"

#include "platform/ui/DialogBuilder.h"
#include "postoffice/PostOfficeGlobals.h"
#include "wizard/WizardFrame.h"
#include "wizard/WizardPages.h"

#include <QRadioButton>

CInterviewMethodPage::CInterviewMethodPage()
    : CWizardPage(Layout())
{
}

DialogTemplate CInterviewMethodPage::Layout()
{
    using K = ControlKind;
    return {130, 230, 120, QStringLiteral("Select interview method"),
            {
                {K::Radio, AutoDetectId, 43, 31, 161, 10, QStringLiteral("&Auto detect current cc:mail installation"),
                 ControlStyle::Group},
                {K::Radio, OfflineId, 43, 67, 77, 10, QStringLiteral("&Offline interview")},
            }};
}

void CInterviewMethodPage::OnInitDialog()
{
    auto* autoDetect = ControlAs<QRadioButton>(AutoDetectId);
    autoDetect->setChecked(true);
    // The handlers are attached only below, so the flag is set by hand to match the button checked
    // at the start.
    g_bAutoDetect = 1;
    OnRadioChosen(autoDetect, this, [] { g_bAutoDetect = 1; });
    OnRadioChosen(ControlAs<QRadioButton>(OfflineId), this, [] { g_bAutoDetect = 0; });
}

void CInterviewMethodPage::OnLeave()
{
    if (WizardFrame* frame = Frame()) {
        // The two calls take opposite values, so exactly one page stays on the road: a flag of 0
        // disables AutoDetect and enables Offline.
        frame->SetPageEnabled(WizardPage::AutoDetect, g_bAutoDetect ? 1 : 0);
        frame->SetPageEnabled(WizardPage::Offline, g_bAutoDetect ? 0 : 1);
    }
}
