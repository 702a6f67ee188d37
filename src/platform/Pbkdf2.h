#pragma once

#include <QByteArray>
#include <QCryptographicHash>

// PBKDF2 with HMAC (RFC 8018), over QtCore alone: the password check must not
// pull in the network library for its key derivation.
class Pbkdf2 {
public:
    static QByteArray DeriveKey(QCryptographicHash::Algorithm algorithm, const QByteArray& password,
                                const QByteArray& salt, int iterations, qsizetype keyBytes);
};
