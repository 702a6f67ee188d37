#include "platform/DataFiles.h"

#include "BuildSettings.h"
#include "platform/FileKind.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A pipe or a device under a data file's name could block the program or never
// end, so it counts as missing. A directory of that name is there but cannot
// be read, which its reader reports.
bool IsPresent(const QString& path)
{
    const FileKind kind = KindOf(path);
    return kind == FileKind::Regular || kind == FileKind::Directory;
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
    QStringList dirs{QDir::currentPath()};
    if (QCoreApplication::instance())
        dirs << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tessaline-sizer"));
    dirs << QString::fromUtf8(BuildSettings::SourceDataDir);
    return dirs;
}

QString DataFiles::DataDirectory()
{
    const QStringList dirs = SearchDirectories();
    for (const QString& dir : dirs) {
        for (const QString& name : RequiredFiles()) {
            if (!FindInDirectory(dir, name).isEmpty())
                return QDir(dir).absolutePath() + QLatin1Char('/');
        }
    }
    return QDir(dirs.first()).absolutePath() + QLatin1Char('/');
}

QString DataFiles::FindInDirectory(const QString& dir, const QString& name)
{
    const QDir directory(dir);
    if (IsPresent(directory.filePath(name)))
        return directory.filePath(name);
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && IsPresent(directory.filePath(entry)))
            return directory.filePath(entry);
    }
    return {};
}
