#pragma once

#include "answers/CAnswers.h"
#include "platform/FileError.h"

#include <QString>
#include <QStringList>

#include <optional>

// The answers file: an INI file of what the wizard's pages ask, in the words
// the pages and the report use ("Business Critical", "RAID 5").
class CAnswersFile {
public:
    // Reads and checks every line with the pages' own ranges and rules. On
    // failure errors holds one "FILE:LINE: key: message" per fault, in line
    // order, and answers is not to be used.
    static bool Read(const QString& path, CAnswers& answers, QStringList& errors);
    // Writes answers so that Read gives them back; no password is ever written.
    static std::optional<FileError> Write(const QString& path, const CAnswers& answers);
};
