#pragma once

#include <QString>

#include <optional>

// Where the password of a post office comes from in a run without a window:
// never the answers file, but a password file it names, or standard input.
namespace PasswordSource {

// The first line of the file, without its line end; nullopt, with error set, when it cannot be read.
std::optional<QString> FromFile(const QString& path, QString& error);
// One line of standard input. From a terminal the prompt goes to standard
// error and the typed password is not echoed.
std::optional<QString> FromStandardInput(const QString& prompt, QString& error);

}
