#pragma once

#include <QString>
#include <QStringList>

// Finds the data files shipped beside the program: the working directory first,
// then the installed data directory, then the source tree's data folder for a
// build that has not been installed. Names match without regard to case; a
// pipe, device or socket under a data file's name counts as missing.
class DataFiles {
public:
    static const QStringList& RequiredFiles(); // in the order the start-up check asks for them
    static QStringList SearchDirectories();
    // The first search directory that holds any of the required files, with a
    // trailing separator; the working directory when none does.
    static QString DataDirectory();
    // The path of name inside dir, matched without regard to case; empty when
    // absent or when it is neither a regular file nor a directory.
    static QString FindInDirectory(const QString& dir, const QString& name);
};
