#include "app/WizardShell.h"

#include <QApplication>
#include <QPalette>

void WizardShell::SetDialogColours()
{
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    QApplication::setPalette(palette);
}

void WizardShell::RunWizard()
{
}

int WizardShell::CurrentPageIndex() const
{
    return -1;
}
