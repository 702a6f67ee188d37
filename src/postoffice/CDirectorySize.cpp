/*
 * The constructor does all the work; on failure the total and m_bFound stay 0.
 */
#include "postoffice/CDirectorySize.h"

#include <QDir>
#include <QDirIterator>

CDirectorySize::CDirectorySize(const QString& directory)
    : m_strDirectory(directory)
{
    const QDir dir(m_strDirectory);
    // QDir takes an empty path for the working directory, so that is refused first.
    if (m_strDirectory.isEmpty() || !dir.exists() || !dir.isReadable())
        return;
    QDirIterator it(m_strDirectory, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        m_nTotalBytes += it.fileInfo().size();
    }
    m_bFound = 1;
}
