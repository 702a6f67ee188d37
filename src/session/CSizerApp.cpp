#include "session/CSizerApp.h"

#include "BuildSettings.h"
#include "session/AppShell.h"
#include "postoffice/CPostOfficeTotals.h"
#include "platform/DataFiles.h"
#include "platform/HelpService.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessExit.h"
#include "settings/CVendorInfo.h"
#include "settings/SettingsGlobals.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>

CSizerApp theApp;

using namespace SizerProfile;

CPrivateProfile CSizerApp::Profile() const
{
    return SizerProfile::Open();
}

QString CSizerApp::GetProfileString(const QString& section, const QString& key) const
{
    return Profile().GetString(section, key);
}

bool CSizerApp::WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    return Profile().WriteString(section, key, value);
}

void CSizerApp::WriteVendorSettings(const QString& name, const QString& eMail, const QString& telephone,
                                    const QString& url, const QString& fax)
{
    WriteProfileString(VendorSection, VendorNameKey, name);
    WriteProfileString(VendorSection, VendorEMailKey, eMail);
    WriteProfileString(VendorSection, VendorTelephoneKey, telephone);
    WriteProfileString(VendorSection, VendorURLKey, url);
    WriteProfileString(VendorSection, VendorFaxKey, fax);
}

QString CSizerApp::GetConfiguratorUrl() const
{
    return GetProfileString(ConfiguratorSection, ConfiguratorURLKey);
}

quint32 CSizerApp::PageHelpContext(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= int(WizardPage::HelpContexts.size()))
        return 0;
    return WizardPage::HelpContexts[size_t(pageIndex)];
}

void CSizerApp::WinHelp(quint32 context, quint32 command)
{
    HelpService* help = GetHelpService();
    if (!help)
        return;
    const quint32 pageContext = PageHelpContext(m_pShell ? m_pShell->CurrentPageIndex() : -1);
    if (pageContext) {
        help->ShowTopic(pageContext, command);
        return;
    }
    help->ShowContents();
    help->ShowTopic(context, command);
}

void CSizerApp::SeedProfileOnFirstRun()
{
    if (!GetProfileString(VendorSection, VendorNameKey).isEmpty())
        return;
    const QString telephone = QString::fromUtf8(BuildSettings::VendorTelephone);
    WriteVendorSettings(QString::fromUtf8(BuildSettings::VendorName), QString::fromUtf8(BuildSettings::VendorEMail),
                        telephone, QString::fromUtf8(BuildSettings::VendorURL), telephone);
    WriteProfileString(ConfiguratorSection, ConfiguratorURLKey, QString::fromUtf8(BuildSettings::ConfiguratorURL));
}

void CSizerApp::CheckDataFiles()
{
    const QString dataDir = DataFiles::DataDirectory();
    for (const QString& name : DataFiles::RequiredFiles()) {
        if (DataFiles::FindInDirectory(dataDir, name).isEmpty()) {
            MessageBox(QStringLiteral("The program is unable to locate the necessary files to run the program "
                                      "\t\t\tPlease reinstall the program"));
            EndProcess(0);
        }
    }
}

void CSizerApp::ScanPerformanceData()
{
    const QString path = DataFiles::FindInDirectory(DataFiles::DataDirectory(), QStringLiteral("PerfData.txt"));
    const std::optional<int> maxUsers = PerfDataFile::ScanMaxServerUsers(path);
    if (!maxUsers) {
        MessageBox(QStringLiteral("Unable to open data file"));
        return;
    }
    g_nMaxServerUsers = *maxUsers;
}

bool CSizerApp::InitInstance()
{
    if (m_pShell)
        m_pShell->SetDialogColours();
    SeedProfileOnFirstRun();

    delete g_pVendorInfo;
    g_pVendorInfo = new CVendorInfo(GetProfileString(VendorSection, VendorNameKey),
                                    GetProfileString(VendorSection, VendorEMailKey),
                                    GetProfileString(VendorSection, VendorTelephoneKey),
                                    GetProfileString(VendorSection, VendorURLKey),
                                    GetProfileString(VendorSection, VendorFaxKey));

    CheckDataFiles();
    ScanPerformanceData();

    StartSession();

    if (m_pShell)
        m_pShell->RunWizard();
    return false;
}

int CSizerApp::ExitInstance()
{
    ReportWorkspace::Remove();
    ResetSession();
    return 0;
}
