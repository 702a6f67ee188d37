/*
 * Sets up and removes the session's temporary directory. Prepare makes the directory, then copies
 * the logo and the template into it, entering each path in g_tempFiles before its copy is made.
 * Remove works from that list, so it also clears up after a Prepare that failed halfway. The path
 * functions build on g_strTempDir and need it to be set.
 */
#include "report/ReportWorkspace.h"

#include "platform/DataFiles.h"
#include "platform/FileOperations.h"
#include "report/ReportGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Names = 32768; // the values of the C library's generator

QString InTempDir(const char* name)
{
    return g_strTempDir + QLatin1Char('/') + QLatin1String(name);
}

}

QString ReportWorkspace::TempRoot()
{
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QDir::cleanPath(value);
    }
    return QStringLiteral("/tmp");
}

QString ReportWorkspace::CreateDirectory()
{
    const QString root = TempRoot();
    std::srand(unsigned(std::time(nullptr)));
    const int first = std::rand() % Names;
    // An existing name may be another session's or another user's: never share it.
    for (int step = 0; step < Names; ++step) {
        // The remainder wraps the count round: from 32767 the next name is number 0, so each
        // number is tried at most once.
        const QString path = QStringLiteral("%1/~cc%2.tmp").arg(root).arg((first + step) % Names);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            g_strTempDir = path;
            return path;
        }
        // Other failures, such as a missing root, would not go away with another number. Prepare
        // reads this errno.
        if (errno != EEXIST)
            break;
    }
    return {};
}

std::optional<FileError> ReportWorkspace::Prepare(const QString& dataDir)
{
    const QString dir = CreateDirectory();
    // Saved at once, since the file lookup below may change errno; it has a meaning when dir is
    // empty.
    const int directoryError = errno;
    const QString templateFile = DataFiles::FindInDirectory(dataDir, QStringLiteral("ReportTemp.htm"));
    if (templateFile.isEmpty())
        return FileError(dataDir + QStringLiteral("ReportTemp.htm"), ENOENT);
    g_strDataDir = QFileInfo(templateFile).absolutePath() + QLatin1Char('/');
    if (dir.isEmpty())
        return FileError(TempRoot(), directoryError);

    const QString logoCopy = InTempDir("qv_logo.gif");
    g_tempFiles << logoCopy << ReportPath();
    const QString logo = DataFiles::FindInDirectory(dataDir, QStringLiteral("qv_logo.gif"));
    if (logo.isEmpty())
        return FileError(dataDir + QStringLiteral("qv_logo.gif"), ENOENT);
    if (auto error = FileOperations::CopyReplacing(logo, logoCopy))
        return error;
    g_tempFiles << TemplatePath();
    return FileOperations::CopyReplacing(templateFile, TemplatePath());
}

QString ReportWorkspace::ReportPath()
{
    return InTempDir("report.html");
}

QString ReportWorkspace::TemplatePath()
{
    return InTempDir("ReportTemp.htm");
}

void ReportWorkspace::Remove()
{
    // The files go first because rmdir removes nothing but an empty directory.
    for (const QString& file : std::as_const(g_tempFiles))
        QFile::remove(file);
    if (!g_strTempDir.isEmpty())
        QDir().rmdir(g_strTempDir);
    g_tempFiles.clear();
    g_strTempDir.clear();
}
