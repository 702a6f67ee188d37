#pragma once

#include <QString>

#include <optional>

// One password from standard input. From a terminal the prompt goes to
// standard error and the typed text is not echoed; the terminal gets its
// settings back even when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the program
// at the prompt. The process is made undumpable first (PasswordMemory).
namespace PasswordPrompt {

// The line without its line end; nullopt at the end of input with nothing read.
std::optional<QString> ReadLine(const QString& prompt);

}
