#include "interview/ui/CAvailabilityPage.h"

#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

#include <QRadioButton>

CAvailabilityPage::CAvailabilityPage()
    : CWizardPage(Layout())
{
}

DialogTemplate CAvailabilityPage::Layout()
{
    using K = ControlKind;
    const unsigned wrap = ControlStyle::Wrap;
    return {142, 225, 160, QStringLiteral("Availability Options"),
            {
                {K::GroupBox, -1, 7, 7, 202, 125, QStringLiteral("Please select one of the following Availability Options")},
                {K::Radio, StandardId, 13, 27, 170, 20,
                 QStringLiteral("&Standard -- A solution offering medium availability, meaning the system must be "
                                "halted for service"),
                 ControlStyle::Group | wrap},
                {K::Radio, BusinessCriticalId, 13, 52, 167, 29,
                 QStringLiteral("B&usiness Critical - Highly available solution that tolerates most hardware failure "
                                "and postpones to a later time"),
                 wrap},
                {K::Radio, AlwaysOnId, 13, 88, 166, 29,
                 QStringLiteral("&7X24 - Highly available solution that allows service and repaire during normal "
                                "operation"),
                 wrap},
            }};
}

void CAvailabilityPage::OnInitDialog()
{
    ControlAs<QRadioButton>(StandardId)->setChecked(true);
    connect(ControlAs<QRadioButton>(StandardId), &QRadioButton::clicked, this, [this] { OnLevel(0); });
    connect(ControlAs<QRadioButton>(BusinessCriticalId), &QRadioButton::clicked, this, [this] { OnLevel(1); });
    connect(ControlAs<QRadioButton>(AlwaysOnId), &QRadioButton::clicked, this, [this] { OnLevel(2); });
}

void CAvailabilityPage::OnLevel(int level)
{
    m_nLevel = level;
    g_pSizingInputs->SetAvailability(m_nLevel);
    g_pSizingInputs->m_bChanged = 1;
}
