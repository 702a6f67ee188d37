/*
 * Mounts a size-limited tmpfs with the system's mount command, and unmounts it on destruction only
 * if that mount succeeded.
 */
#include "SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

SmallFilesystem::SmallFilesystem(const QString& dir)
    : m_dir(dir)
{
    QDir().mkpath(dir);
    m_mounted = ::geteuid() == 0
        && QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir}) == 0;
}

SmallFilesystem::~SmallFilesystem()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_dir});
}

bool SmallFilesystem::Fill() const
{
    QFile filler(m_dir + QStringLiteral("/filler"));
    // Unbuffered, so that a full filesystem fails the write itself and ends the loop; at most 16
    // blocks of 4096 bytes fit into 64 KiB.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {}
    return filler.error() != QFileDevice::NoError;
}
