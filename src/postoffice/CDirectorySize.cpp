#include "postoffice/CDirectorySize.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

// Straight from the directory: a read measures it while its progress window
// is up, and the entries' names need no strings of their own.
CDirectorySize::CDirectorySize(const QString& directory)
    : m_strDirectory(directory)
{
    if (m_strDirectory.isEmpty())
        return;
    DIR* stream = ::opendir(QFile::encodeName(m_strDirectory).constData());
    if (!stream)
        return;
    const int fd = ::dirfd(stream);
    // Files and links to files count their sizes; everything else counts 0.
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_type == DT_DIR)
            continue;
        struct stat status {};
        if (::fstatat(fd, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            m_nTotalBytes += qint64(status.st_size);
    }
    ::closedir(stream);
    m_bFound = 1;
}
