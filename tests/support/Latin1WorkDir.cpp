/*
 * Handles the folder's path as raw bytes and uses C and POSIX calls to make, enter and remove it.
 * The constructor enters the folder last, once each required file is written, so a failure on the
 * way leaves m_entered false.
 */
#include "Latin1WorkDir.h"

#include "TestHome.h"
#include "platform/DataFiles.h"

#include <QDir>
#include <QFile>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

Latin1WorkDir::Latin1WorkDir(const QString& parent, const QByteArray& perfData)
    : m_parent(parent)
    , m_dir(QFile::encodeName(parent) + "/caf\xe9")
{
    if (::mkdir(m_dir.constData(), 0700) != 0)
        return;
    for (const QString& name : DataFiles::RequiredFiles()) {
        // QFile would take the name through QString, which cannot hold it.
        QFile file;
        if (!file.open(std::fopen(FilePath(name).constData(), "w"), QIODevice::WriteOnly, QFile::AutoCloseHandle))
            return;
        file.write(name == QLatin1String("PerfData.txt")
                       ? perfData
                       : TestHome::ReadFile(TestHome::ShippedDataDir() + QLatin1Char('/') + name));
    }
    m_entered = ::chdir(m_dir.constData()) == 0;
}

Latin1WorkDir::~Latin1WorkDir()
{
    // Steps out first, then deletes the files, because rmdir removes only an empty folder.
    QDir::setCurrent(m_parent);
    for (const QString& name : DataFiles::RequiredFiles())
        ::unlink(FilePath(name).constData());
    ::rmdir(m_dir.constData());
}

QByteArray Latin1WorkDir::FilePath(const QString& name) const
{
    return m_dir + '/' + QFile::encodeName(name);
}
