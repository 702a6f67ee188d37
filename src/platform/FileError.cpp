/*
 * Turns a failed operation's path and errno value into one sentence for the user and hands it to
 * the message box service.
 */
#include "platform/FileError.h"

#include "platform/MessageBoxService.h"

#include <cstring>

FileError::FileError(QString path, int osError)
    : m_strPath(std::move(path)),
      m_nOsError(osError)
{
}

QString FileError::Text() const
{
    // The three-string arg fills the markers in one pass, so a path containing "%2" is shown
    // unchanged.
    return QStringLiteral("A file error occurred with \"%1\":\n%2 (error %3).")
        .arg(m_strPath, QString::fromLocal8Bit(std::strerror(m_nOsError)), QString::number(m_nOsError));
}

void ReportFileError(const FileError& error)
{
    ErrorMessageBox(error.Text());
}
