#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The session's temporary directory with the copies of the logo and the
// template and the generated report. Its files are listed in g_tempFiles in
// the order logo, report, template. The directory is held open (and locked,
// so that a later start knows its program lives) from its making to its
// removal, and every file in it is made and deleted through that descriptor:
// whatever is put in its place under its name is never touched.
class ReportWorkspace {
public:
    // No real template or logo comes near this; a larger one is not copied.
    static constexpr qint64 MaxCopyBytes = 16 * 1024 * 1024;

    // The directory the workspace goes in: $TEMP, else $TMPDIR, else /tmp.
    static QString TempRoot();
    // Makes a new directory "~cc<number>.tmp" there, only for this user (0700),
    // starting from a time-seeded random number and taking the next number
    // while the name is in use; sets g_strTempDir. Empty, with the reason in
    // error when given, when none could be made; a temporary directory that
    // other users may write and that has no sticky bit is refused.
    static QString CreateDirectory(std::optional<FileError>* error = nullptr);
    // Makes the workspace from the data files in dataDir (trailing separator):
    // sets g_strTempDir and g_strDataDir, records the three files and copies
    // the logo and the template. The first failure is returned; the files
    // recorded so far stay recorded.
    static std::optional<FileError> Prepare(const QString& dataDir);
    static QString ReportPath();
    static QString TemplatePath();
    // Puts report in place of the workspace's report.html.
    static std::optional<FileError> WriteReport(const QByteArray& report);
    // An empty file, or its removal, in the workspace: path is g_strTempDir and a file name.
    static std::optional<FileError> CreateEmpty(const QString& path);
    static void RemoveFile(const QString& path);
    // Deletes the recorded files in their order and removes the directory,
    // reporting nothing; the globals are cleared so that a second call does nothing.
    static void Remove();
    // Removes this user's workspaces in TempRoot() whose program has ended
    // without removing them (killed): those whose lock can be taken.
    static void RemoveStale();
};
