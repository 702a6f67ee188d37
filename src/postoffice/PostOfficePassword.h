#pragma once

#include <QString>

// The password of a post office store, kept only as a salted slow hash:
// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64.
class PostOfficePassword {
public:
    static constexpr int Iterations = 100000;
    static constexpr int MaxIterations = 1000000; // a crafted store must not hang the read

    // A new record with a random salt.
    static QString Hash(const QString& password);
    // Whether password matches the record; false for a record that is not well formed.
    static bool Verify(const QString& password, const QString& record);
    static bool IsWellFormed(const QString& record);
};
