#pragma once

#include "platform/FileError.h"

#include <QString>

#include <optional>

// The session's temporary directory with the copies of the logo and the
// template and the generated report. Its files are listed in g_tempFiles in
// the order logo, report, template.
class ReportWorkspace {
public:
    // The directory the workspace goes in: $TEMP, else $TMPDIR, else /tmp.
    static QString TempRoot();
    // Makes a new directory "~cc<number>.tmp" there, only for this user (0700),
    // starting from a time-seeded random number and taking the next number
    // while the name is in use; sets g_strTempDir. Empty when none could be made.
    static QString CreateDirectory();
    // Makes the workspace from the data files in dataDir (trailing separator):
    // sets g_strTempDir and g_strDataDir, records the three files and copies
    // the logo and the template. The first failure is returned; the files
    // recorded so far stay recorded.
    static std::optional<FileError> Prepare(const QString& dataDir);
    static QString ReportPath();
    static QString TemplatePath();
    // Deletes the recorded files in their order and removes the directory,
    // reporting nothing; the globals are cleared so that a second call does nothing.
    static void Remove();
};
