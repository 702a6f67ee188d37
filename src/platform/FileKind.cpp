/*
 * Classifies a path with a single stat call. When that call fails for whatever reason, denied
 * access included, the answer is Missing.
 */
#include "platform/FileKind.h"

#include <QFile>

#include <sys/stat.h>

FileKind KindOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileKind::Missing;
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Directory : FileKind::Other;
}
