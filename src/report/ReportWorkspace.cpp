#include "report/ReportWorkspace.h"

#include "platform/DataFiles.h"
#include "platform/FileOperations.h"
#include "report/ReportGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Names = 32768; // the values of the C library's generator

// A workspace that a start finds empty and unlocked may be one that its
// program has only just made and not yet locked; it is stale once this old.
constexpr time_t NewbornSeconds = 10;

// The open workspace: the directory it was made in, and the workspace itself.
int g_rootFd = -1;
int g_workspaceFd = -1;

QString InTempDir(const char* name)
{
    return g_strTempDir + QLatin1Char('/') + QLatin1String(name);
}

QByteArray NameOf(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).fileName());
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void CloseWorkspace()
{
    for (int* fd : {&g_workspaceFd, &g_rootFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Removes the directory called name in root only while that name still leads to the directory open as dir.
void RemoveDirectoryAt(int root, const QByteArray& name, int dir)
{
    struct stat own {};
    struct stat there {};
    if (::fstat(dir, &own) == 0 && ::fstatat(root, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && SameFile(own, there))
        ::unlinkat(root, name.constData(), AT_REMOVEDIR);
}

// The names in the directory open as dir, without "." and "..".
bool AnyEntry(QByteArrayView)
{
    return true;
}

// The names in dir, without "." and "..", that keep accepts: a temporary
// directory holds many names, and only a few are made into strings.
QList<QByteArray> EntriesOf(int dir, bool (*keep)(QByteArrayView) = AnyEntry)
{
    QList<QByteArray> names;
    const int copy = ::dup(dir);
    DIR* stream = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!stream) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(stream);
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != ".." && keep(name))
            names.append(name.toByteArray());
    }
    ::closedir(stream);
    return names;
}

// "~cc<number>.tmp", the names CreateDirectory makes.
bool IsWorkspaceName(QByteArrayView name)
{
    if (!name.startsWith("~cc") || !name.endsWith(".tmp"))
        return false;
    const QByteArrayView number = name.sliced(3, name.size() - 7);
    return !number.isEmpty() && number.size() <= 5
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool OthersMayReplaceEntries(const struct stat& dir)
{
    return (dir.st_mode & (S_IWGRP | S_IWOTH)) && !(dir.st_mode & S_ISVTX);
}

// Removes the workspace called name in root if it is this user's and its program is gone.
void RemoveIfStale(int root, const QByteArray& name)
{
    struct stat found {};
    if (::fstatat(root, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(found.st_mode)
        || found.st_uid != ::geteuid())
        return;
    const int dir = ::openat(root, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    struct stat opened {};
    // A live program holds the lock; so does this one on its own workspace.
    if (::fstat(dir, &opened) == 0 && SameFile(found, opened) && ::flock(dir, LOCK_EX | LOCK_NB) == 0) {
        const QList<QByteArray> entries = EntriesOf(dir);
        if (!entries.isEmpty() || std::time(nullptr) - opened.st_ctime > NewbornSeconds) {
            // Only files: the program makes no directories in its workspace.
            for (const QByteArray& entry : entries)
                ::unlinkat(dir, entry.constData(), 0);
            RemoveDirectoryAt(root, name, dir);
        }
    }
    ::close(dir);
}

}

QString ReportWorkspace::TempRoot()
{
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QDir::cleanPath(value);
    }
    return QStringLiteral("/tmp");
}

QString ReportWorkspace::CreateDirectory(std::optional<FileError>* error)
{
    CloseWorkspace();
    const QString root = TempRoot();
    const auto fail = [&](FileError failure) {
        if (error)
            *error = std::move(failure);
        CloseWorkspace();
        return QString();
    };
    g_rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat rootInfo {};
    if (g_rootFd < 0 || ::fstat(g_rootFd, &rootInfo) != 0)
        return fail(FileError(root, errno));
    // There another user could put anything in place of the workspace.
    if (OthersMayReplaceEntries(rootInfo))
        return fail(FileError(root, EPERM,
                              QStringLiteral("Other users may write to this directory and it has no sticky bit, "
                                             "so a workspace there is not safe")));

    std::srand(unsigned(std::time(nullptr)));
    const int first = std::rand() % Names;
    // An existing name may be another session's or another user's: never share it.
    for (int step = 0; step < Names; ++step) {
        const QString path = QStringLiteral("%1/~cc%2.tmp").arg(root).arg((first + step) % Names);
        const QByteArray name = NameOf(path);
        if (::mkdirat(g_rootFd, name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return fail(FileError(root, errno));
        }
        // Held open and locked from here on; what the name leads to later does not matter.
        g_workspaceFd = ::openat(g_rootFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat made {};
        if (g_workspaceFd < 0 || ::fstat(g_workspaceFd, &made) != 0)
            return fail(FileError(path, errno));
        if (made.st_uid != ::geteuid())
            return fail(FileError(path, EPERM));
        if (::flock(g_workspaceFd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            RemoveDirectoryAt(g_rootFd, name, g_workspaceFd);
            return fail(FileError(path, lockError));
        }
        g_strTempDir = path;
        return path;
    }
    return fail(FileError(root, EEXIST));
}

std::optional<FileError> ReportWorkspace::Prepare(const QString& dataDir)
{
    std::optional<FileError> directoryError;
    const QString dir = CreateDirectory(&directoryError);
    const QString templateFile = DataFiles::FindInDirectory(dataDir, QStringLiteral("ReportTemp.htm"));
    if (templateFile.isEmpty())
        return FileError(dataDir + QStringLiteral("ReportTemp.htm"), ENOENT);
    // As given: a working directory named relatively stays so.
    g_strDataDir = dataDir;
    if (dir.isEmpty())
        return directoryError;

    const QString logoCopy = InTempDir("qv_logo.gif");
    g_tempFiles << logoCopy << ReportPath();
    const QString logo = DataFiles::FindInDirectory(dataDir, QStringLiteral("qv_logo.gif"));
    if (logo.isEmpty())
        return FileError(dataDir + QStringLiteral("qv_logo.gif"), ENOENT);
    if (auto error = FileOperations::CopyReplacingAt(logo, g_workspaceFd, logoCopy, MaxCopyBytes))
        return error;
    g_tempFiles << TemplatePath();
    return FileOperations::CopyReplacingAt(templateFile, g_workspaceFd, TemplatePath(), MaxCopyBytes);
}

QString ReportWorkspace::ReportPath()
{
    return InTempDir("report.html");
}

QString ReportWorkspace::TemplatePath()
{
    return InTempDir("ReportTemp.htm");
}

std::optional<FileError> ReportWorkspace::WriteReport(const QByteArray& report)
{
    if (g_workspaceFd < 0)
        return FileError(ReportPath(), ENOENT);
    return FileOperations::WriteReplacingAt(g_workspaceFd, ReportPath(), report);
}

std::optional<FileError> ReportWorkspace::CreateEmpty(const QString& path)
{
    const int fd = g_workspaceFd < 0 ? -1
                                     : ::openat(g_workspaceFd, NameOf(path).constData(),
                                                O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileError(path, g_workspaceFd < 0 ? ENOENT : errno);
    ::close(fd);
    return std::nullopt;
}

void ReportWorkspace::RemoveFile(const QString& path)
{
    if (g_workspaceFd >= 0)
        ::unlinkat(g_workspaceFd, NameOf(path).constData(), 0);
}

void ReportWorkspace::Remove()
{
    if (g_workspaceFd >= 0) {
        for (const QString& file : std::as_const(g_tempFiles))
            RemoveFile(file);
        RemoveDirectoryAt(g_rootFd, NameOf(g_strTempDir), g_workspaceFd);
    }
    CloseWorkspace();
    g_tempFiles.clear();
    g_strTempDir.clear();
}

void ReportWorkspace::RemoveStale()
{
    const int root = ::open(QFile::encodeName(TempRoot()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return;
    for (const QByteArray& name : EntriesOf(root, IsWorkspaceName))
        RemoveIfStale(root, name);
    ::close(root);
}
