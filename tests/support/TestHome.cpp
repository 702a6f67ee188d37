/*
 * Gives a test its own directories by redirecting state that belongs to the whole process:
 * environment variables and the current directory. The constructor saves the old values and the
 * destructor restores them, so homes that overlap must end in reverse order of creation. The
 * static file helpers work on whatever path they are given.
 */
#include "TestHome.h"

#include "platform/DataFiles.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An empty optional means the variable was not set, which differs from being set to an empty
// value; each state is restored as it was.
void RestoreVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

std::optional<QByteArray> SavedVariable(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

}

// The old values are saved in the initializer list, before the body changes any of them.
TestHome::TestHome()
    : m_oldWorkDir(QDir::currentPath())
    , m_oldConfig(SavedVariable("XDG_CONFIG_HOME"))
    , m_oldTemp(SavedVariable("TEMP"))
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("work"));
    root.mkpath(QStringLiteral("temp"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigDir()));
    qputenv("TEMP", QFile::encodeName(TempDir()));
    QDir::setCurrent(WorkDir());
}

TestHome::~TestHome()
{
    for (const auto& [name, value] : std::as_const(m_oldProxy))
        RestoreVariable(name, value);
    // The process leaves the temporary directory before m_dir, destroyed after this body, removes
    // it.
    QDir::setCurrent(m_oldWorkDir);
    RestoreVariable("XDG_CONFIG_HOME", m_oldConfig);
    RestoreVariable("TEMP", m_oldTemp);
    // Undoes the override that CopyShippedData sets for a partial set, which would otherwise carry
    // over into the next test case.
    DataFiles::ResetShippedDirectories();
}

void TestHome::ClearProxyVariables()
{
    for (const char* name : {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"}) {
        // Only the pointer to the name is stored; that holds because the names are string
        // literals.
        m_oldProxy.append({name, SavedVariable(name)});
        qunsetenv(name);
    }
}

QString TestHome::ConfigDir() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

QString TestHome::WorkDir() const
{
    return m_dir.filePath(QStringLiteral("work"));
}

QString TestHome::TempDir() const
{
    return m_dir.filePath(QStringLiteral("temp"));
}

QString TestHome::ProfilePath() const
{
    return ConfigDir() + QStringLiteral("/tessaline-sizer/tessaline-sizer.ini");
}

QString TestHome::ShippedDataDir()
{
    return QStringLiteral(SIZER_SOURCE_DIR "/data");
}

void TestHome::CopyShippedData(const QStringList& names) const
{
    const QStringList files = names.isEmpty() ? DataFiles::RequiredFiles() : names;
    // A partial set plays an installation with files missing: the working
    // directory is then the only place searched, as it is for a program
    // installed without its data.
    if (!names.isEmpty())
        DataFiles::SetShippedDirectories({});
    // A file already in the working directory is kept, since QFile::copy does not overwrite.
    for (const QString& name : files)
        QFile::copy(ShippedDataDir() + QLatin1Char('/') + name, WorkDir() + QLatin1Char('/') + name);
}

void TestHome::PointProfileAt(const QString& url)
{
    // The profile is found through the environment, so a TestHome should be alive, or the entry
    // goes into the profile of whoever runs the tests.
    if (!SizerProfile::Open().WriteString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey, url))
        qFatal("cannot write the profile");
}

void TestHome::WriteFile(const QString& path, const QByteArray& content)
{
    // A relative path is resolved against the current directory, which is WorkDir() while a
    // TestHome is alive.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray TestHome::ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
