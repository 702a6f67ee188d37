/*
 * Turns a failed file operation into a message for the user, taking the wording from the given
 * reason or, when that is empty, from the system's error number.
 */
#include "platform/FileError.h"

#include "platform/MessageBoxService.h"

#include <cstring>

FileError::FileError(QString path, int osError)
    : m_strPath(std::move(path)),
      m_nOsError(osError)
{
}

FileError::FileError(QString path, int osError, QString reason)
    : m_strPath(std::move(path)),
      m_nOsError(osError),
      m_strReason(std::move(reason))
{
}

QString FileError::Text() const
{
    const QString reason =
        m_strReason.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_nOsError)) : m_strReason;
    // One call with all three texts replaces the markers in a single pass, so a path that itself
    // contains "%2" is shown unchanged.
    return QStringLiteral("A file error occurred with \"%1\":\n%2 (error %3).")
        .arg(m_strPath, reason, QString::number(m_nOsError));
}

void ReportFileError(const FileError& error)
{
    ErrorMessageBox(error.Text());
}
