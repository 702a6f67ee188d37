#pragma once

#include <QString>

// The password of a post office store, kept only as a salted slow hash:
// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64. A record
// keeps the iteration count it was made with.
class PostOfficePassword {
public:
    static constexpr int Iterations = 600000; // for new records
    static constexpr int MaxIterations = 1000000; // a crafted store must not hang the read

    // A new record with a random salt; empty when the hash cannot be made.
    static QString Hash(const QString& password, int iterations = Iterations);
    // Whether password matches the record; false for a record that is not well formed.
    static bool Verify(const QString& password, const QString& record);
    static bool IsWellFormed(const QString& record);
};
