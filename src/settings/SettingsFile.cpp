/*
 * Reads small settings files whole and replaces them through a temporary file that is renamed over
 * the target. The temporary name carries the writer's process id, which lets the later sweep tell
 * a write in progress from one whose process has ended. Reading reports its outcome as a
 * ReadResult, which Problem turns into message text, while Replace returns only success or
 * failure.
 */
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool AllOf(QStringView text, bool (*test)(char16_t))
{
    // Empty text is refused explicitly, since std::all_of would accept it and a name without
    // digits would pass as one with a process id.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [test](QChar c) { return test(c.unicode()); });
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetterOrDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The writer's process id in ".NAME.PID.tmp", the name of a replacement in
// progress or of one that was killed; nullopt for any other name.
std::optional<qint64> OwnTemporaryPid(QStringView name)
{
    if (name.size() < 8 || !name.startsWith(u'.') || !name.endsWith(u".tmp"))
        return std::nullopt;
    // Drops the leading dot and the four characters of ".tmp": ".registry.reg.4711.tmp" leaves
    // "registry.reg.4711", and the last dot splits off 4711.
    const QStringView stem = name.sliced(1, name.size() - 5);
    const qsizetype dot = stem.lastIndexOf(u'.');
    if (dot < 1 || !AllOf(stem.sliced(dot + 1), IsDigit))
        return std::nullopt;
    // A number too large for qint64 converts to 0, which ProcessIsAlive reports as not running.
    return stem.sliced(dot + 1).toLongLong();
}

// "NAME.XXXXXX", left by earlier versions of the program, which replaced files through QSaveFile.
bool IsEarlierTemporary(QStringView name)
{
    for (QStringView file : {QStringView(u"tessaline-sizer.ini."), QStringView(u"registry.reg.")}) {
        if (name.size() == file.size() + 6 && name.startsWith(file))
            return AllOf(name.sliced(file.size()), IsAsciiLetterOrDigit);
    }
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal may interrupt the call before anything is written, so it is tried again; a
        // short write just advances done.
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
    // Signal 0 only tests for the process, and EPERM means that it exists but belongs to someone
    // else. The range check comes first because kill treats zero and negative ids as process
    // groups.
    return pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}

namespace SettingsFile {

ReadResult Read(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const QFileInfo info(path);
    // exists() follows links, so a dangling link arrives here too; it is reported as NotAFile
    // instead of passing for a missing file.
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
    // A read that failed part-way may have delivered some bytes, which are dropped so that the
    // caller never sees a partial file.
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
    // For a link the replacement goes to its target, because renaming over path itself would
    // destroy the link.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    QDir().mkpath(targetInfo.absolutePath());
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool hadOld = ::stat(targetName.constData(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return false;

    // The temporary shares the target's directory, as rename cannot move a file across file
    // systems.
    const QString temporary = targetInfo.absolutePath() + QStringLiteral("/.%1.%2.tmp").arg(targetInfo.fileName()).arg(::getpid());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    ::unlink(temporaryName.constData()); // our own, from an earlier try of this process
    // O_EXCL makes the open fail if the name exists again, so no other file or link is written
    // through.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && hadOld) {
        // A replacement is a new file: it gets the old one's mode and, where allowed, its owner.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        // An ordinary user usually may not give a file away, so a failed owner change counts only
        // for root.
        if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
            ok = false;
    }
    // close stands first so that the descriptor is released even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporaryName.constData(), targetName.constData()) == 0;
    if (!ok) {
        ::unlink(temporaryName.constData());
        return false;
    }
    // The rename itself is only durable once the directory is on the disk.
    const int dir = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a failed directory flush does not turn the result
    // into false.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void RemoveStaleTemporaries(const QString& dir)
{
    const QDir directory(dir);
    // Hidden is needed because the temporaries of Replace start with a dot.
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.contains(u'\n'))
            continue;
        const std::optional<qint64> pid = OwnTemporaryPid(name);
        // A name with a process id is judged by that process alone, so this process's own
        // temporaries stay.
        const bool stale = pid ? !ProcessIsAlive(*pid) : IsEarlierTemporary(name);
        if (stale)
            QFile::remove(directory.filePath(name));
    }
}

}
