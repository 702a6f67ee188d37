#pragma once

#include "settings/CPrivateProfile.h"

#include <QString>

class AppShell;

// The application object: start-up, shutdown, help routing and the private profile.
class CSizerApp {
public:
    void SetShell(AppShell* shell) { m_pShell = shell; }
    AppShell* Shell() const { return m_pShell; }

    // Runs the whole program; always false, so that shutdown follows.
    bool InitInstance();
    int ExitInstance();
    void WinHelp(quint32 context, quint32 command);

    // The five vendor keys in one write; false, with the profile unchanged, when it fails.
    bool WriteVendorSettings(const QString& name, const QString& eMail, const QString& telephone,
                             const QString& url, const QString& fax);
    QString GetConfiguratorUrl() const;
    QString GetProfileString(const QString& section, const QString& key) const;
    bool WriteProfileString(const QString& section, const QString& key, const QString& value);

    // Help context number of each wizard page, by page index.
    static quint32 PageHelpContext(int pageIndex);

private:
    CPrivateProfile Profile() const;
    // The keys and values that a first run writes.
    static QList<CPrivateProfile::Entry> SeededEntries();
    void SeedProfileOnFirstRun();
    void CheckDataFiles();
    void ScanPerformanceData();

    AppShell* m_pShell = nullptr;
};

extern CSizerApp theApp;
