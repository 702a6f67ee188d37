#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ".NAME.PID.tmp": the process id tells a replacement in progress from one that was killed.
const QRegularExpression OwnTemporary(QStringLiteral("^\\.(.+)\\.([0-9]+)\\.tmp$"));
// Left by earlier versions of the program, which replaced files through QSaveFile.
const QRegularExpression EarlierTemporary(QStringLiteral("^(tessaline-sizer\\.ini|registry\\.reg)\\.[A-Za-z0-9]{6}$"));

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool ProcessIsAlive(qint64 pid)
{
    return pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}

namespace SettingsFile {

ReadResult Read(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? ReadResult::NotAFile : ReadResult::Missing;
    if (!info.isFile())
        return ReadResult::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    // Read one byte past the cap, so that a file growing meanwhile is caught too.
    bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Ok;
}

QString Problem(const QString& path, ReadResult result)
{
    switch (result) {
    case ReadResult::Ok:
    case ReadResult::Missing:
        return {};
    case ReadResult::NotAFile:
        return QStringLiteral("%1 is not a regular file.").arg(path);
    case ReadResult::TooLarge:
        return QStringLiteral("%1 is larger than %2 KiB, too large for a settings file.").arg(path).arg(MaxBytes / 1024);
    case ReadResult::Unreadable:
        break;
    }
    return QStringLiteral("%1 cannot be read.").arg(path);
}

bool Replace(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    QDir().mkpath(targetInfo.absolutePath());
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool hadOld = ::stat(targetName.constData(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return false;

    const QString temporary = targetInfo.absolutePath() + QStringLiteral("/.%1.%2.tmp").arg(targetInfo.fileName()).arg(::getpid());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    ::unlink(temporaryName.constData()); // our own, from an earlier try of this process
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && hadOld) {
        // A replacement is a new file: it gets the old one's mode and, where allowed, its owner.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
            ok = false;
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporaryName.constData(), targetName.constData()) == 0;
    if (!ok) {
        ::unlink(temporaryName.constData());
        return false;
    }
    // The rename itself is only durable once the directory is on the disk.
    const int dir = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void RemoveStaleTemporaries(const QString& dir)
{
    const QDir directory(dir);
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch own = OwnTemporary.match(name);
        const bool stale = own.hasMatch() ? !ProcessIsAlive(own.captured(2).toLongLong())
                                          : EarlierTemporary.match(name).hasMatch();
        if (stale)
            QFile::remove(directory.filePath(name));
    }
}

}
