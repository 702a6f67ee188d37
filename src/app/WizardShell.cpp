/*
 * Creates the wizard's pages and frame, runs the frame modally and takes both down again. The
 * shell owns them all, while the frame gets raw page pointers, so teardown has a set order. A null
 * m_pFrame means that no wizard exists, which DestroyWizard and CurrentPageIndex rely on.
 */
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

namespace {

// The page class of each index of the page table.
std::unique_ptr<CWizardPage> MakePage(WizardPage::Index index)
{
    // Without a default label the compiler can warn when an index is added but has no page here.
    switch (index) {
    case WizardPage::Welcome: return std::make_unique<CWelcomePage>();
    case WizardPage::Method: return std::make_unique<CInterviewMethodPage>();
    case WizardPage::AutoDetect: return std::make_unique<CAutoDetectPage>();
    case WizardPage::Offline: return std::make_unique<COfflineInterviewPage>();
    case WizardPage::Domino: return std::make_unique<CDominoInstallPage>();
    case WizardPage::Availability: return std::make_unique<CAvailabilityPage>();
    case WizardPage::ServerPreference: return std::make_unique<CServerPreferencePage>();
    case WizardPage::DiskStorage: return std::make_unique<CDiskStoragePage>();
    case WizardPage::SolutionList: return std::make_unique<CSolutionListPage>();
    case WizardPage::Count: break;
    }
    return nullptr;
}

}

// Defined here because the header only forward declares the frame and page classes, and unique_ptr
// needs them complete to delete them.
WizardShell::WizardShell() = default;

WizardShell::~WizardShell()
{
    // Plain member destruction would free the pages without the frame's DestroyPages call.
    DestroyWizard();
}

void WizardShell::SetDialogColours()
{
    QPalette palette = QApplication::palette();
    // Given no group, setColor covers disabled controls too, so their background also turns white.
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
    // An earlier wizard goes first, since filling the slots below would free pages its frame still
    // points to.
    DestroyWizard();
    for (int i = 0; i < WizardPage::Count; ++i)
        m_pages[size_t(i)] = MakePage(WizardPage::Index(i));
    m_pFrame = std::make_unique<CWizardDlg>();
    for (const std::unique_ptr<CWizardPage>& page : m_pages)
        m_pFrame->AddPage(page->Template().caption, page.get(), unsigned(page->DialogId()));
}

void WizardShell::RunSession()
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
    // The frame is told first, while the pages it points to still exist.
    m_pFrame->DestroyPages();
    for (std::unique_ptr<CWizardPage>& page : m_pages)
        page.reset();
    m_pFrame.reset();
}

int WizardShell::CurrentPageIndex() const
{
    return m_pFrame ? m_pFrame->m_nCurrent : -1;
}
