/*
 * Writes, copies and creates files with POSIX calls, returning nullopt on success or a FileError
 * with the path and errno. CopyReplacing reads its source into memory and passes it to
 * WriteReplacing, which fills a temporary file and renames it over the target. CreateEmpty opens
 * its target directly.
 */
#include "platform/FileOperations.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of content to fd; the error number of a failed write, else 0.
int WriteAll(int fd, const char* data, qsizetype size)
{
    // write may accept fewer bytes than asked, so the loop advances by what was taken; a call
    // interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

}

std::optional<FileError> FileOperations::WriteReplacing(const QString& path, const QByteArray& content)
{
    // Sharing the target's directory keeps the rename within one file system, where it replaces
    // the target in one step. mkstemp overwrites the X's in this buffer with the name it chose.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return FileError(path, errno);
    // mkstemp makes the file 0600; a written file gets the usual mode under the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int error = WriteAll(fd, content.constData(), content.size());
    // close can report a write failure that was held back; an earlier error takes precedence.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return FileError(path, error);
    }
    return std::nullopt;
}

std::optional<FileError> FileOperations::CopyReplacing(const QString& from, const QString& to)
{
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileError(from, errno);
    // The source is read completely before the target is touched, so a read error leaves the
    // target as it was.
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return FileError(from, error);
        }
        if (got == 0)
            break;
        content.append(buffer, got);
    }
    ::close(fd);
    return WriteReplacing(to, content);
}

std::optional<FileError> FileOperations::CreateEmpty(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileError(path, errno);
    ::close(fd);
    return std::nullopt;
}
