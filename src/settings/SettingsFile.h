#pragma once

#include <QByteArray>
#include <QString>

// Reading and replacing the program's settings files so that nothing is lost:
// a read takes a regular file of bounded size whole or not at all, and a
// replacement either puts the complete new text in place, with the old file's
// mode and owner, or leaves the old file untouched.
namespace SettingsFile {

// Real settings files are a few KiB; anything far larger is not one of ours.
constexpr qint64 MaxBytes = 1024 * 1024;

enum class ReadResult { Ok, Missing, NotAFile, TooLarge, Unreadable };

ReadResult Read(const QString& path, QByteArray& bytes);
// Why a read failed, naming the file, for a message; empty for Ok and Missing.
QString Problem(const QString& path, ReadResult result);

// Writes bytes to a temporary file beside path, flushes it to the disk and
// renames it over path. False, with the old file kept, when any step fails.
bool Replace(const QString& path, const QByteArray& bytes);

// Removes the temporary files that a replacement killed half-way left in dir.
void RemoveStaleTemporaries(const QString& dir);

}
