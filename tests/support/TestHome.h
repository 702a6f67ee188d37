#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <QList>
#include <QPair>

#include <optional>

// A fresh home for one test case: XDG_CONFIG_HOME, TEMP and the working
// directory point into a temporary directory, and are put back afterwards.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString Path() const { return m_dir.path(); }
    QString ConfigDir() const;       // $XDG_CONFIG_HOME
    QString WorkDir() const;         // the working directory during the test
    QString ProfilePath() const;     // the private profile inside it
    QString TempDir() const;         // $TEMP

    // Unsets the proxy variables for the test; they are put back afterwards.
    void ClearProxyVariables();

    // Copies the shipped data files (all, or those named) into the working
    // directory. Naming some hides the shipped data for the rest of the test
    // case (in this process), so the others are missing.
    void CopyShippedData(const QStringList& names = {}) const;
    static QString ShippedDataDir();

    // Points the profile's configurator address at url, as a user would set it.
    static void PointProfileAt(const QString& url);

    // Writes content to path, making its directory; a file that cannot be
    // written ends the run, as no test can go on without its fixture.
    static void WriteFile(const QString& path, const QByteArray& content);
    // The whole content of path; empty when it cannot be read.
    static QByteArray ReadFile(const QString& path);

private:
    QTemporaryDir m_dir;
    QString m_oldWorkDir;
    std::optional<QByteArray> m_oldConfig;
    std::optional<QByteArray> m_oldTemp;
    QList<QPair<const char*, std::optional<QByteArray>>> m_oldProxy;
};
