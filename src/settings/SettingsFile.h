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

// Puts bytes in place of path in one step (QSaveFile), flushed to the disk,
// with the old file's mode and owner. False, with the old file kept and why
// in reason when given, when any step fails.
bool Replace(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Removes the temporary files that a replacement killed half-way left in dir.
void RemoveStaleTemporaries(const QString& dir);

}
