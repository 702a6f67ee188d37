#pragma once

#include <QString>

// A failed file operation: the file it concerned and the system's error number.
class FileError {
public:
    FileError(QString path, int osError);
    // A failure that the system's error text does not describe: reason is said in its place.
    FileError(QString path, int osError, QString reason);

    // What the user is told: the path and the system's reason.
    QString Text() const;

    QString m_strPath;
    int m_nOsError;
    QString m_strReason; // empty: the system's text for m_nOsError
};

// Shows the error as the program's standard report of file errors.
void ReportFileError(const FileError& error);
