#pragma once

#include <QByteArray>
#include <QString>

// Keeping typed passwords out of what outlives their check.
namespace PasswordMemory {

// From now on the process writes no core dump and cannot be attached to by
// another process of the same user; called before a password is read.
void Protect();
// Overwrites the text where it stands, then empties it. A text shared with
// another copy is only let go: the last holder's wipe overwrites it.
void Wipe(QString& text);
void Wipe(QByteArray& bytes);
void Wipe(char* bytes, size_t size);

}
