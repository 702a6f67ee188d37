#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// The writer's process id in ".NAME.PID.tmp", the temporary name under which
// earlier versions wrote a replacement; nullopt for any other name.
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

// "NAME.XXXXXX": QSaveFile links its finished file under such a name and
// renames it over the file, so a kill between the two leaves it behind.
bool IsEarlierTemporary(QStringView name)
{
    for (QStringView file : {QStringView(u"tessaline-sizer.ini."), QStringView(u"registry.reg.")}) {
        if (name.size() == file.size() + 6 && name.startsWith(file))
            return AllOf(name.sliced(file.size()), IsAsciiLetterOrDigit);
    }
    return false;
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

bool Replace(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    struct stat old {};
    const bool hadOld = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode)) {
        if (reason)
            *reason = QStringLiteral("%1 is not a regular file.").arg(path);
        return false;
    }
    // QSaveFile writes through a link to its target and keeps the old file's mode, not its owner.
    // Unbuffered, so that a failing write is seen here: commit() passes over a failure of
    // its own final flush (Qt 6.4) and would put a short file in place.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
    if (ok && hadOld && ::fchown(file.handle(), old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
        ok = false;
    ok = ok && file.commit();
    if (!ok) {
        if (reason)
            *reason = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // The rename itself is only durable once the directory is on the disk: the target's, behind a link.
    const QString written = QFileInfo(path).canonicalFilePath();
    const int dir = ::open(QFile::encodeName(QFileInfo(written).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
