#include "platform/DataFiles.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    if (QFileInfo::exists(directory.filePath(name)))
        return directory.filePath(name);
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return directory.filePath(entry);
    }
    return {};
}
