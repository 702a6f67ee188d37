/*
 * Shows three availability levels as radio buttons and records the chosen one. The dialog is built
 * from the template, then the radios are restacked to fit their wrapped texts and the first is
 * checked. A choice passes its level, 0 to 2, to the sizing inputs shared through g_pSizingInputs
 * and marks them changed.
 */
#include "interview/ui/CAvailabilityPage.h"

#include "platform/ui/DialogBuilder.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <array>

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
    SpreadRadios();
    // Checked before the handlers are connected, so showing the default records no answer.
    ControlAs<QRadioButton>(StandardId)->setChecked(true);
    OnRadioChosen(ControlAs<QRadioButton>(StandardId), this, [this] { OnLevel(0); });
    OnRadioChosen(ControlAs<QRadioButton>(BusinessCriticalId), this, [this] { OnLevel(1); });
    OnRadioChosen(ControlAs<QRadioButton>(AlwaysOnId), this, [this] { OnLevel(2); });
}

// The texts wrap to as many lines as the font needs, so the radios are stacked
// from the first one down with equal gaps (between them and below the last)
// that share out the group's free room, never less than half a line; the
// group grows if the texts need more.
void CAvailabilityPage::SpreadRadios()
{
    auto* group = findChild<QGroupBox*>();
    const std::array<QWidget*, 3> radios{Control(StandardId), Control(BusinessCriticalId), Control(AlwaysOnId)};
    // The first radio keeps its place. Radio positions and the group's bottom are compared
    // directly, so they must share one parent widget.
    const int top = radios.front()->y();
    int heights = 0;
    for (const QWidget* radio : radios)
        heights += radio->height();
    const int minGap = radios.front()->fontMetrics().lineSpacing() / 2;
    // Negative when the texts overrun the group; minGap then wins. With top 50, group bottom 250
    // and three heights of 40, room is 80 and the gap 26, so the radios start at 50, 116 and 182.
    const int room = group->geometry().bottom() - top - heights;
    const int gap = std::max(minGap, room / int(radios.size()));
    int y = top;
    for (QWidget* radio : radios) {
        radio->move(radio->x(), y);
        y += radio->height() + gap;
    }
    const int bottom = radios.back()->geometry().bottom() + minGap;
    // The bottom of a QRect is y + height - 1, hence the + 1 in the new height.
    if (bottom > group->geometry().bottom())
        group->resize(group->width(), bottom - group->y() + 1);
}

void CAvailabilityPage::OnLevel(int level)
{
    m_nLevel = level;
    g_pSizingInputs->SetAvailability(m_nLevel);
    g_pSizingInputs->m_bChanged = 1;
}
