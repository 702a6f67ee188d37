/*
 * Runs the program from start-up to shutdown and gives other code its way to the private profile
 * and to help. InitInstance seeds the profile, builds g_pVendorInfo from it, checks and scans the
 * data files, starts fresh session records and then hands control to the shell, if one is set.
 * ExitInstance clears up afterwards. The object's only state is the shell pointer: settings are
 * fetched from the profile when asked for.
 */
#include "session/CSizerApp.h"

#include "BuildSettings.h"
#include "platform/DataFiles.h"
#include "platform/HelpService.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessExit.h"
#include "report/ReportWorkspace.h"
#include "session/AppShell.h"
#include "session/Session.h"
#include "settings/CVendorInfo.h"
#include "settings/RegistryStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsGlobals.h"
#include "settings/SizerProfile.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QFileInfo>

CSizerApp theApp;

using namespace SizerProfile;

// Builds a new profile object for each call. The parsed text is cached by path inside
// CPrivateProfile's code, so a run of reads need not parse an unchanged file again once it has
// settled.
CPrivateProfile CSizerApp::Profile() const
{
    return SizerProfile::Open();
}

// An absent key and an unreadable profile both give an empty string; telling a missing key from an
// empty value takes HasKey.
QString CSizerApp::GetProfileString(const QString& section, const QString& key) const
{
    return Profile().GetString(section, key);
}

bool CSizerApp::WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    return Profile().WriteString(section, key, value);
}

bool CSizerApp::WriteVendorSettings(const QString& name, const QString& eMail, const QString& telephone,
                                    const QString& url, const QString& fax)
{
    // One replacement of the file, so that a crash leaves the old record or the new one, never a mix.
    return Profile().WriteStrings({{VendorSection, VendorNameKey, name},
                                   {VendorSection, VendorEMailKey, eMail},
                                   {VendorSection, VendorTelephoneKey, telephone},
                                   {VendorSection, VendorURLKey, url},
                                   {VendorSection, VendorFaxKey, fax}});
}

QString CSizerApp::GetConfiguratorUrl() const
{
    return GetProfileString(ConfiguratorSection, ConfiguratorURLKey);
}

quint32 CSizerApp::PageHelpContext(int pageIndex)
{
    // The shell reports -1 while no page is shown, so negatives must be turned away before the
    // cast to size_t. The 0 returned tells WinHelp that there is no page topic.
    if (pageIndex < 0 || pageIndex >= int(WizardPage::HelpContexts.size()))
        return 0;
    return WizardPage::HelpContexts[size_t(pageIndex)];
}

void CSizerApp::WinHelp(quint32 context, quint32 command)
{
    HelpService* help = GetHelpService();
    if (!help)
        return;
    // The topic of the page on show wins over the caller's context, which counts only when this
    // gives 0, as it does without a shell.
    const quint32 pageContext = PageHelpContext(m_pShell ? m_pShell->CurrentPageIndex() : -1);
    if (pageContext) {
        help->ShowTopic(pageContext, command);
        return;
    }
    help->ShowContents();
    help->ShowTopic(context, command);
}

QList<CPrivateProfile::Entry> CSizerApp::SeededEntries()
{
    const QString telephone = QString::fromUtf8(BuildSettings::VendorTelephone);
    return {{VendorSection, VendorNameKey, QString::fromUtf8(BuildSettings::VendorName)},
            {VendorSection, VendorEMailKey, QString::fromUtf8(BuildSettings::VendorEMail)},
            {VendorSection, VendorTelephoneKey, telephone},
            {VendorSection, VendorURLKey, QString::fromUtf8(BuildSettings::VendorURL)},
            {VendorSection, VendorFaxKey, telephone},
            {ConfiguratorSection, ConfiguratorURLKey, QString::fromUtf8(BuildSettings::ConfiguratorURL)}};
}

void CSizerApp::SeedProfileOnFirstRun()
{
    CPrivateProfile profile = Profile();
    // Seeding stops here because WriteStrings would refuse an unreadable profile anyway, and the
    // user would get a second message.
    const QString problem = profile.Problem();
    if (!problem.isEmpty()) {
        MessageBox(QStringLiteral("The settings cannot be read: %1\n\nThe program goes on without them, and "
                                  "changes to the vendor information are not kept.")
                       .arg(problem));
        return;
    }
    QList<CPrivateProfile::Entry> entries = SeededEntries();
    // A seeding cut short by an earlier crash left keys out: they are filled in, the others kept.
    // Without a vendor name the vendor record is written anew; a configurator
    // address the user set, even before the first start, is always kept.
    const bool vendorKept = !profile.GetString(VendorSection, VendorNameKey).isEmpty();
    // The key's presence decides, not its value, so a key left empty on purpose is kept. With a
    // vendor name set and only the fax key absent, the list shrinks to the fax entry; with the
    // name empty, all five vendor entries replace what is there.
    entries.removeIf([&](const CPrivateProfile::Entry& entry) {
        return (vendorKept || entry.section == ConfiguratorSection) && profile.HasKey(entry.section, entry.key);
    });
    QString writeProblem;
    if (!entries.isEmpty() && !profile.WriteStrings(entries, &writeProblem))
        MessageBox(QStringLiteral("The vendor defaults cannot be saved: %1\n\nThe program goes on "
                                  "without them and tries again at the next start.")
                       .arg(writeProblem));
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
    // Without a result g_nMaxServerUsers keeps the value it had, and start-up goes on.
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
    const QString profileDir = QFileInfo(CPrivateProfile::DefaultPath()).absolutePath();
    const QString registryDir = QFileInfo(RegistryStore::DefaultPath()).absolutePath();
    SettingsFile::RemoveStaleTemporaries(profileDir);
    if (registryDir != profileDir)
        SettingsFile::RemoveStaleTemporaries(registryDir);
    SeedProfileOnFirstRun();

    // Read after the seeding, so that a first run already picks up the defaults just written.
    // Deleting first lets a repeated call replace the record; on a null pointer it does nothing.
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
        m_pShell->RunSession();
    return false;
}

int CSizerApp::ExitInstance()
{
    // The workspace goes first: its removal works from the globals that name the directory and its
    // files, and ResetSession puts session globals back to their initial values.
    ReportWorkspace::Remove();
    ResetSession();
    return 0;
}
