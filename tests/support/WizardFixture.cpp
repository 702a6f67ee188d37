/*
 * Drives the wizard with simulated clicks and key strokes, so a test goes through the same button
 * and edit handling as a user. Start() installs this object as the shell and starts the
 * application, whose session arrives back in RunSession(), where the frame is built and shown. The
 * navigation methods use that frame, so they need Start() first.
 */
#include "WizardFixture.h"
#include "wizard/WizardPages.h"

#include "session/CSizerApp.h"
#include "interview/ui/CInterviewMethodPage.h"
#include "interview/ui/COfflineInterviewPage.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

WizardFixture::WizardFixture()
{
    m_home.CopyShippedData();
}

WizardFixture::~WizardFixture()
{
    // The wizard goes before the application shuts down. The members are destroyed after this
    // body, m_installed before m_home, so the home directory outlasts both steps.
    DestroyWizard();
    theApp.ExitInstance();
}

void WizardFixture::Start()
{
    m_installed.emplace(this);
    theApp.InitInstance();
}

void WizardFixture::RunSession()
{
    CreateWizard();
    Frame()->show();
    if (!Activate())
        qWarning("WizardFixture: the wizard did not become the active window");
}

bool WizardFixture::Activate()
{
    Frame()->activateWindow();
    return QTest::qWaitForWindowActive(Frame());
}

bool WizardFixture::Next()
{
    // True reports that the click was sent, not that the page changed.
    if (!Frame()->NextButton()->isEnabled())
        return false;
    QTest::mouseClick(Frame()->NextButton(), Qt::LeftButton);
    return true;
}

bool WizardFixture::Back()
{
    if (!Frame()->BackButton()->isEnabled())
        return false;
    QTest::mouseClick(Frame()->BackButton(), Qt::LeftButton);
    return true;
}

void WizardFixture::ChooseMethod(bool autoDetect)
{
    // Walking back from a later page lets one test choose a method more than once.
    while (Current() > WizardPage::Method)
        Back();
    if (Current() == WizardPage::Welcome)
        Next();
    auto* page = Frame()->Page(WizardPage::Method);
    const int id = autoDetect ? CInterviewMethodPage::AutoDetectId : CInterviewMethodPage::OfflineId;
    QTest::mouseClick(page->ControlAs<QRadioButton>(id), Qt::LeftButton);
    Next();
}

void WizardFixture::OfflineToDomino(int postOffices, int storageMB, int users)
{
    ChooseMethod(false);
    auto* offline = Frame()->Page(WizardPage::Offline);
    TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::PostOfficesId), QString::number(postOffices));
    TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::StorageId), QString::number(storageMB));
    TypeOver(offline->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId), QString::number(users));
    Next();
}

void TypeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // With everything selected, the first key replaces the old text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
