#pragma once

#include <QString>

// Adds up the sizes of the files lying directly in one directory;
// subdirectories count 0 and are not entered.
class CDirectorySize {
public:
    explicit CDirectorySize(const QString& directory);

    qint64 m_nTotalBytes = 0;
    int m_bFound = 0; // 1 when the directory could be listed
    QString m_strDirectory;
};
