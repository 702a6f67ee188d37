#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// File operations that report the system's error number. Writes go to a
// temporary name beside the target and are renamed over it only when
// complete, so a failure never leaves a half-written file under the target's
// name. Copies go through a fixed buffer, whatever the file's size.
class FileOperations {
public:
    static std::optional<FileError> WriteReplacing(const QString& path, const QByteArray& content);
    static std::optional<FileError> CopyReplacing(const QString& from, const QString& to);

    // The same inside the directory open as dir, whatever its path names by
    // now: the file is the one named by path's last part, and errors name path.
    static std::optional<FileError> WriteReplacingAt(int dir, const QString& path, const QByteArray& content);
    // A source larger than maxBytes is refused with EFBIG and nothing is written.
    static std::optional<FileError> CopyReplacingAt(const QString& from, int dir, const QString& to, qint64 maxBytes);
};
