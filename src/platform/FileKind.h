#pragma once

#include <QString>

// What a path names, following symbolic links, without opening it.
enum class FileKind { Missing, Regular, Directory, Other };

FileKind KindOf(const QString& path);
