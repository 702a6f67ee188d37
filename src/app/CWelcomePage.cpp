/*
 * Builds the wizard's opening page from a fixed template; OnInitDialog finds the template's one
 * button by its OptionId and connects it to the vendor dialog.
 */
#include "app/CWelcomePage.h"

#include "settings/ui/CVendorInfoDlg.h"

#include <QPushButton>

CWelcomePage::CWelcomePage()
    : CWizardPage(Layout())
{
}

DialogTemplate CWelcomePage::Layout()
{
    using K = ControlKind;
    return {149, 278, 166, QStringLiteral("Tessaline Migration Sizer: cc:Mail to Domino"),
            {
                {K::Picture, -1, 7, 7, 264, 119, QStringLiteral(":/images/title.pic"), ControlStyle::None,
                 QStringLiteral("Tessaline Migration Sizer, Version 1.0")},
                {K::Button, OptionId, 211, 124, 49, 15, QStringLiteral("&Option")},
            }};
}

void CWelcomePage::OnInitDialog()
{
    connect(ControlAs<QPushButton>(OptionId), &QPushButton::clicked, this, &CWelcomePage::OnOption);
}

void CWelcomePage::OnOption()
{
    // Handing over window() ties the dialog to the whole wizard, not to this page.
    CVendorInfoDlg dialog(window());
    dialog.exec();
}
