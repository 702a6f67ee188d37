#include "app/WizardShell.h"

#include "app/CWelcomePage.h"
#include "wizard/ui/CWizardDlg.h"
#include "interview/ui/CAvailabilityPage.h"
#include "interview/ui/CDiskStoragePage.h"
#include "interview/ui/CDominoInstallPage.h"
#include "interview/ui/CInterviewMethodPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "interview/ui/CServerPreferencePage.h"
#include "postoffice/ui/CAutoDetectPage.h"
#include "sizing/ui/CSolutionListPage.h"

#include <QApplication>
#include <QPalette>

WizardShell::~WizardShell()
{
    DestroyWizard();
}

void WizardShell::SetDialogColours()
{
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Qt::white);
    // Black text in the active and inactive groups only, so disabled controls still look disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::black);
    }
    QApplication::setPalette(palette);
}

void WizardShell::CreateWizard()
{
    DestroyWizard();
    m_pFrame = new CWizardDlg;
    auto* autoDetect = new CAutoDetectPage;
    g_pAutoDetectPage = autoDetect;
    m_pages = {new CWelcomePage,          new CInterviewMethodPage, autoDetect,
               new COfflineInterviewPage, new CDominoInstallPage,   new CAvailabilityPage,
               new CServerPreferencePage, new CDiskStoragePage,     new CSolutionListPage};
    for (CWizardPage* page : m_pages)
        m_pFrame->AddPage(page->Template().caption, page, unsigned(page->DialogId()));
}

void WizardShell::RunWizard()
{
    CreateWizard();
    // Modal to nothing but itself, so the help window stays usable beside it.
    m_pFrame->setWindowModality(Qt::WindowModal);
    m_pFrame->exec();
    DestroyWizard();
}

void WizardShell::DestroyWizard()
{
    if (!m_pFrame)
        return;
    m_pFrame->DestroyPages();
    for (CWizardPage* page : m_pages)
        delete page;
    m_pages.clear();
    g_pAutoDetectPage = nullptr;
    delete m_pFrame;
    m_pFrame = nullptr;
}

int WizardShell::CurrentPageIndex() const
{
    return m_pFrame ? m_pFrame->m_nCurrent : -1;
}
