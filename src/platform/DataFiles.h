#pragma once

#include <QString>
#include <QStringList>

// Finds the data files shipped beside the program: the working directory when
// it holds all of them, else the installed data directory, else the source
// tree's data folder for a program run from its build tree. Names match
// without regard to case; a pipe, device or socket under a data file's name
// counts as missing.
class DataFiles {
public:
    static const QStringList& RequiredFiles(); // in the order the start-up check asks for them
    static QStringList SearchDirectories();
    // The first search directory that holds every required file, with a
    // trailing separator. When none does: the first shipped directory that
    // holds any of them, else the working directory, so that the caller can
    // say what is missing where.
    static QString DataDirectory();
    // The path of name inside dir, matched without regard to case; empty when
    // absent or when it is neither a regular file nor a directory.
    static QString FindInDirectory(const QString& dir, const QString& name);
    // Replaces the directories searched after the working directory, for tests
    // that play an installation with files missing; an empty list searches the
    // working directory alone. ResetShippedDirectories() puts the real ones back.
    static void SetShippedDirectories(const QStringList& dirs);
    static void ResetShippedDirectories();
};
