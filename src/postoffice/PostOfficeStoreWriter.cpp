/*
 * Builds the changed store in a new file and swaps it in with a rename. Create() or Open() locks
 * the directory and starts the new file with its header, Open() also copying the old entries;
 * AddEntry() appends, and Commit() flushes, syncs and renames. Bytes gather in m_pending until
 * Flush() sends them to m_fd. Failed steps report through Fail(), which notes the reason and
 * discards the new file, so nothing can be committed after that.
 */
#include "postoffice/PostOfficeStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Write() gathers this much before it flushes: 65,535 pending bytes stay in memory, 65,536 go out.
constexpr qsizetype FlushBytes = 64 * 1024;

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The new file while it is written, for the signal handler below.
char g_unfinished[PATH_MAX];

// Runs in signal context, so it keeps to calls that POSIX allows there and takes the path from a
// plain array: a QString could be half changed at that moment.
void RemoveUnfinishedAndEnd(int signal)
{
    ::unlink(g_unfinished);
    // The default action ends the program as the signal would have, once this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

}

PostOfficeStoreWriter::PostOfficeStoreWriter(const QString& location)
    : m_location(location)
{
}

PostOfficeStoreWriter::~PostOfficeStoreWriter()
{
    // Removes a file that was not committed; after Commit() m_fd is -1 and the store stays. The
    // lock goes last, with its descriptor, so a waiting writer starts only when this one has
    // cleaned up.
    Discard();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

// 0, or the reason the directory could not be locked. On a file system
// without locks the change goes on unlocked rather than not at all.
int PostOfficeStoreWriter::LockStore()
{
    m_lockFd = ::open(QFile::encodeName(m_location).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lockFd < 0)
        return errno;
    while (::flock(m_lockFd, LOCK_EX) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

QString PostOfficeStoreWriter::FilePath() const
{
    return QDir(m_location).filePath(PostOfficeDirectoryFile::FileName);
}

void PostOfficeStoreWriter::Discard()
{
    // Only an open m_fd shows that this writer made the file at m_newPath. When every name tried
    // was taken, m_newPath is somebody else's file and must stay.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_newPath).constData());
        // Makes a second call do nothing, as when Fail() is followed by the destructor, and makes
        // Write() and Commit() refuse.
        m_fd = -1;
        m_pending.clear();
    }
    UnguardNewFile();
}

// A signal ignored, as under nohup, stays ignored.
void PostOfficeStoreWriter::GuardNewFile()
{
    const QByteArray path = QFile::encodeName(m_newPath);
    // A path that does not fit leaves the signals as they were, and the file is written without
    // the guard.
    if (path.size() >= qsizetype(sizeof g_unfinished))
        return;
    // The extra byte is the ending zero that unlink() needs. The path is complete before the first
    // handler is set.
    std::memcpy(g_unfinished, path.constData(), size_t(path.size()) + 1);
    struct sigaction remove {};
    remove.sa_handler = RemoveUnfinishedAndEnd;
    sigemptyset(&remove.sa_mask);
    // The other ending signals wait while the handler runs, so that none ends the program before
    // its unlink().
    for (int signal : EndingSignals)
        sigaddset(&remove.sa_mask, signal);
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        ::sigaction(EndingSignals[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            ::sigaction(EndingSignals[i], &remove, nullptr);
    }
    m_guarded = true;
}

void PostOfficeStoreWriter::UnguardNewFile()
{
    if (!m_guarded)
        return;
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        ::sigaction(EndingSignals[i], &m_previous[i], nullptr);
    m_guarded = false;
}

bool PostOfficeStoreWriter::Fail(Failure failure, const QString& error)
{
    m_failure = failure;
    m_error = error;
    Discard();
    return false;
}

// The error number is passed as a value because close() and unlink() in Discard() may change
// errno.
bool PostOfficeStoreWriter::FailWriting(int error)
{
    return Fail(Failure::CannotWrite, QStringLiteral("cannot write %1: %2").arg(FilePath(), Reason(error)));
}

// The new file beside the store's, made afresh: O_EXCL never opens what a
// link points to.
bool PostOfficeStoreWriter::StartFile(int mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The number is padded to eight hex digits: 0x1a2b gives a name ending in ".00001a2b.new".
        // The file is in the store's directory since rename() cannot cross file systems.
        m_newPath =
            FilePath() + QStringLiteral(".%1.new").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        m_fd = ::open(QFile::encodeName(m_newPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (m_fd >= 0)
            break;
        if (errno != EEXIST)
            return FailWriting(errno);
    }
    if (m_fd < 0)
        return FailWriting(EEXIST);
    GuardNewFile();
    // A replaced store keeps its permissions; a new one gets the umask's.
    if (mode >= 0 && ::fchmod(m_fd, mode_t(mode)) != 0)
        return FailWriting(errno);
    return Write(PostOfficeDirectoryFile::HeaderText(m_header));
}

bool PostOfficeStoreWriter::Flush()
{
    const char* data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        // write() may take less than it is given: if 4,096 of 65,536 bytes go out, the loop goes
        // on with the other 61,440.
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return FailWriting(written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    m_pending.clear();
    return true;
}

bool PostOfficeStoreWriter::Write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return false;
    m_pending.append(bytes);
    return m_pending.size() < FlushBytes || Flush();
}

bool PostOfficeStoreWriter::Create(const PostOfficeDirectoryFile::Header& header, bool force)
{
    if (!PostOfficeDirectoryFile::IsValidName(header.name))
        return Fail(Failure::BadData,
                    QStringLiteral("the post office name must be one word without blanks: \"%1\"").arg(header.name));
    if (!QDir().mkpath(m_location))
        return Fail(Failure::CannotWrite, QStringLiteral("cannot create the directory %1").arg(m_location));
    if (const int error = LockStore())
        return Fail(Failure::CannotWrite, QStringLiteral("cannot lock %1: %2").arg(m_location, Reason(error)));
    struct stat existing {};
    // lstat() sees a link as a link, which then fails the test for a regular file.
    const bool exists = ::lstat(QFile::encodeName(FilePath()).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(Failure::CannotWrite,
                    QStringLiteral("%1 is not a regular file; a store's files are regular files").arg(FilePath()));
    if (exists && !force)
        return Fail(Failure::CannotWrite,
                    QStringLiteral("%1 already holds a post office store; use --force to replace it").arg(m_location));
    m_header = header;
    // Only the permission bits are passed on: 0100640 becomes 0640. -1 says there is no old file
    // to take them from.
    return StartFile(exists ? int(existing.st_mode & 07777) : -1);
}

bool PostOfficeStoreWriter::Open(const QString& newPassword)
{
    if (const int error = LockStore())
        return Fail(Failure::NoInput,
                    QStringLiteral("%1 is not a post office store: %2").arg(m_location, Reason(error)));
    QFile current;
    QString error;
    if (!PostOfficeDirectoryFile::OpenRegular(current, FilePath(), false, error))
        return Fail(Failure::NoInput, QStringLiteral("%1 is not a post office store: %2").arg(m_location, error));
    switch (PostOfficeDirectoryFile::ReadHeader(current, m_header)) {
    case PostOfficeDirectoryFile::Outcome::Ok: break;
    case PostOfficeDirectoryFile::Outcome::UnsupportedVersion:
        return Fail(Failure::BadData,
                    QStringLiteral("%1: store version %2 is not supported").arg(FilePath()).arg(m_header.version));
    default: return Fail(Failure::BadData, QStringLiteral("%1: the header is not well formed").arg(FilePath()));
    }
    // Has to come before StartFile(), which writes m_header out.
    if (!newPassword.isEmpty())
        m_header.password = newPassword;
    struct stat status {};
    if (::fstat(current.handle(), &status) != 0)
        return Fail(Failure::NoInput, QStringLiteral("cannot read %1: %2").arg(FilePath(), Reason(errno)));
    if (!StartFile(int(status.st_mode & 07777)))
        return false;
    // The entries and comments after the header, as they stand.
    bool endsWithNewline = true;
    while (!current.atEnd()) {
        const QByteArray chunk = current.read(1 << 16);
        // More was expected here, so an empty read is an error and not the end.
        if (chunk.isEmpty())
            return Fail(Failure::NoInput, QStringLiteral("cannot read %1: %2").arg(FilePath(), current.errorString()));
        if (!Write(chunk))
            return false;
        endsWithNewline = chunk.endsWith('\n');
    }
    // Without this newline the first entry added would run on in the old last line.
    return endsWithNewline || Write("\n");
}

bool PostOfficeStoreWriter::AddEntry(quint32 type, const QString& address)
{
    // A bad address discards the whole new file, with the entries added before it.
    if (!PostOfficeDirectoryFile::IsValidAddress(address))
        return Fail(Failure::BadData, QStringLiteral("not a valid address text: \"%1\"").arg(address));
    return Write(PostOfficeDirectoryFile::EntryLine(type, address));
}

bool PostOfficeStoreWriter::Commit()
{
    if (m_fd < 0 || !Flush())
        return false;
    // On disk before it takes the store's name, so that a crash leaves the old store or the new one.
    if (::fsync(m_fd) != 0)
        return FailWriting(errno);
    // The descriptor is given up even if close() fails, so Discard() must not close it again. For
    // the same reason the file is unlinked by hand on the two error paths below.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(m_newPath).constData());
        return FailWriting(error);
    }
    // rename() replaces a link itself, never what it points to.
    if (::rename(QFile::encodeName(m_newPath).constData(), QFile::encodeName(FilePath()).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(m_newPath).constData());
        return FailWriting(error);
    }
    UnguardNewFile();
    return true;
}
