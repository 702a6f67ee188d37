/*
 * Replaces files so that the target name holds either its old content or the complete new one. The
 * new bytes go into a temporary file in the target's directory, which is renamed over the target
 * only after everything was written and closed. Writing and copying share this path and differ
 * only in the function that fills the temporary file. Failures come back as a FileError naming the
 * file concerned, and an empty optional means success.
 */
#include "platform/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 NoLimit = std::numeric_limits<qint64>::max();

// Writes all of the bytes to fd; the error number of a failed write, else 0.
int WriteAll(int fd, const char* data, qsizetype size)
{
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped: if
    // 4096 of 10000 bytes are taken, 5904 remain. A call interrupted by a signal is simply
    // repeated.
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

// A fresh "NAME.XXXXXX" in dir, made only for this write: the descriptor, or -1 with errno set.
int CreateTemporary(int dir, const QByteArray& name, QByteArray& temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Only a name that is already taken leads to another attempt; other errors end the search at
    // once. After 100 taken names errno is still EEXIST for the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        // The usual mode under the umask, as for any file the program writes.
        const int fd = ::openat(dir, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Fills a temporary file in dir through fill and renames it over path's last part.
std::optional<FileError> ReplaceAt(int dir, const QString& path,
                                   const std::function<std::optional<FileError>(int fd)>& fill)
{
    // Only the last part of the path is used, since every call below works relative to dir. The
    // full path serves for the error reports.
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    QByteArray temporary;
    const int fd = CreateTemporary(dir, name, temporary);
    if (fd < 0)
        return FileError(path, errno);
    std::optional<FileError> error = fill(fd);
    // A delayed write error may surface only on closing, so this result counts too, but it does
    // not hide an earlier error from fill.
    if (::close(fd) != 0 && !error)
        error = FileError(path, errno);
    // Both names are in the same directory and so on one file system, where the rename swaps the
    // content in one step. If the target is a symbolic link, the link itself is replaced, not the
    // file it points to.
    if (!error && ::renameat(dir, temporary.constData(), dir, name.constData()) != 0)
        error = FileError(path, errno);
    if (error)
        ::unlinkat(dir, temporary.constData(), 0);
    return error;
}

// Runs operation on the directory that path names its file in.
std::optional<FileError> InDirectoryOf(const QString& path,
                                       const std::function<std::optional<FileError>(int dir)>& operation)
{
    // Holding the directory open ties creating, renaming and removing to the same directory, even
    // if its path is renamed meanwhile.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return FileError(path, errno);
    std::optional<FileError> error = operation(dir);
    ::close(dir);
    return error;
}

}

std::optional<FileError> FileOperations::WriteReplacing(const QString& path, const QByteArray& content)
{
    return InDirectoryOf(path, [&](int dir) { return WriteReplacingAt(dir, path, content); });
}

std::optional<FileError> FileOperations::CopyReplacing(const QString& from, const QString& to)
{
    return InDirectoryOf(to, [&](int dir) { return CopyReplacingAt(from, dir, to, NoLimit); });
}

std::optional<FileError> FileOperations::WriteReplacingAt(int dir, const QString& path, const QByteArray& content)
{
    // The caller keeps ownership of dir, which stays open; only the descriptor of the temporary
    // file is closed in ReplaceAt.
    return ReplaceAt(dir, path, [&](int fd) -> std::optional<FileError> {
        if (const int error = WriteAll(fd, content.constData(), content.size()))
            return FileError(path, error);
        return std::nullopt;
    });
}

std::optional<FileError> FileOperations::CopyReplacingAt(const QString& from, int dir, const QString& to,
                                                         qint64 maxBytes)
{
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return FileError(from, errno);
    struct stat info {};
    std::optional<FileError> error;
    // Checking the size first refuses a file that is too large before a temporary one is made. A
    // file of exactly maxBytes is accepted.
    if (::fstat(source, &info) != 0)
        error = FileError(from, errno);
    else if (info.st_size > maxBytes)
        error = FileError(from, EFBIG);
    if (!error) {
        error = ReplaceAt(dir, to, [&](int fd) -> std::optional<FileError> {
            char buffer[64 * 1024];
            qint64 copied = 0;
            for (;;) {
                const ssize_t got = ::read(source, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return FileError(from, errno);
                if (got == 0)
                    return std::nullopt;
                // A file that grows while it is copied is held to the same bound.
                copied += got;
                // The bound is tested before the block is written. With a limit of 100000 and full
                // reads of 65536 bytes, the second read brings the total to 131072 and ends the
                // copy; ReplaceAt then removes the temporary file and the target stays as it was.
                if (copied > maxBytes)
                    return FileError(from, EFBIG);
                if (const int written = WriteAll(fd, buffer, got))
                    return FileError(to, written);
            }
        });
    }
    ::close(source);
    return error;
}
