#include "platform/DataFiles.h"

#include "BuildSettings.h"
#include "platform/FileKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <unistd.h>

namespace {

std::optional<QStringList> g_shippedOverride;

// A pipe or a device under a data file's name could block the program or never
// end, so it counts as missing. A directory of that name is there but cannot
// be read, which its reader reports.
bool IsPresent(const QString& path)
{
    const FileKind kind = KindOf(path);
    return kind == FileKind::Regular || kind == FileKind::Directory;
}

bool HoldsAll(const QString& dir)
{
    for (const QString& name : DataFiles::RequiredFiles()) {
        if (DataFiles::FindInDirectory(dir, name).isEmpty())
            return false;
    }
    return true;
}

bool HoldsAny(const QString& dir)
{
    for (const QString& name : DataFiles::RequiredFiles()) {
        if (!DataFiles::FindInDirectory(dir, name).isEmpty())
            return true;
    }
    return false;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool FirstInNameOrder(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QString WithSeparator(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : QDir(dir).absolutePath() + QLatin1Char('/');
}

// A name that is not UTF-8 does not survive the trip through QString, so such
// a working directory is named relatively, which reaches it all the same.
QString WorkingDirectory()
{
    const QString path = QDir::currentPath();
    char* bytes = ::getcwd(nullptr, 0);
    const bool exact = bytes && QFile::encodeName(path) == bytes;
    std::free(bytes);
    return exact ? path : QStringLiteral("./");
}

// The installed data directory, then the source tree's data for a program
// that has not left its build tree: a copy elsewhere is an installation of its own.
QStringList ShippedDirectories()
{
    if (g_shippedOverride)
        return *g_shippedOverride;
    QStringList dirs;
    if (!QCoreApplication::instance())
        return dirs << QString::fromUtf8(BuildSettings::SourceDataDir);
    const QString appDir = QCoreApplication::applicationDirPath();
    dirs << QDir::cleanPath(appDir + QStringLiteral("/../share/tessaline-sizer"));
    const QString buildDir = QDir::cleanPath(QString::fromUtf8(BuildSettings::BinaryDir)) + QLatin1Char('/');
    if ((appDir + QLatin1Char('/')).startsWith(buildDir))
        dirs << QString::fromUtf8(BuildSettings::SourceDataDir);
    return dirs;
}

}

const QStringList& DataFiles::RequiredFiles()
{
    static const QStringList files{QStringLiteral("qv_logo.gif"), QStringLiteral("PerfData.txt"),
                                   QStringLiteral("ReportTemp.htm")};
    return files;
}

QStringList DataFiles::SearchDirectories()
{
    return QStringList{WorkingDirectory()} + ShippedDirectories();
}

// A saved report leaves the logo in its folder; the working directory is
// taken only when it holds a whole set, so such a folder never hides the
// installation.
QString DataFiles::DataDirectory()
{
    const QStringList dirs = SearchDirectories();
    for (const QString& dir : dirs) {
        if (HoldsAll(dir))
            return WithSeparator(dir);
    }
    for (const QString& dir : dirs.mid(1)) {
        if (HoldsAny(dir))
            return WithSeparator(dir);
    }
    return WithSeparator(dirs.first());
}

QString DataFiles::FindInDirectory(const QString& dir, const QString& name)
{
    const QDir directory(dir);
    if (IsPresent(directory.filePath(name)))
        return directory.filePath(name);
    // Read straight from the directory: most entries are told apart by their
    // bytes alone, without a string made for each. Of several spellings that
    // match, the first in name order is taken.
    DIR* stream = ::opendir(QFile::encodeName(dir).constData());
    if (!stream)
        return {};
    const QByteArray wanted = QFile::encodeName(name);
    const bool asciiName = IsAscii(wanted);
    QString found;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArrayView entryName(entry->d_name);
        // Two ASCII names match exactly when their letters do, whatever their case.
        if (asciiName && IsAscii(entryName) && entryName.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) != 0 || !IsPresent(directory.filePath(candidate)))
            continue;
        if (found.isEmpty() || FirstInNameOrder(candidate, found))
            found = candidate;
    }
    ::closedir(stream);
    return found.isEmpty() ? QString() : directory.filePath(found);
}

void DataFiles::SetShippedDirectories(const QStringList& dirs)
{
    g_shippedOverride = dirs;
}

void DataFiles::ResetShippedDirectories()
{
    g_shippedOverride.reset();
}
