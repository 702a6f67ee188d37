#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// File operations that report the system's error number. Writes go to a
// temporary name beside the target and are renamed over it only when
// complete, so a failure never leaves a half-written file under the target's name.
class FileOperations {
public:
    static std::optional<FileError> WriteReplacing(const QString& path, const QByteArray& content);
    static std::optional<FileError> CopyReplacing(const QString& from, const QString& to);
    // Makes an empty file, truncating one that exists.
    static std::optional<FileError> CreateEmpty(const QString& path);
};
