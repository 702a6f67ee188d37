#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <openssl/evp.h>

// The system's libcrypto, opened at its first use rather than at start: only
// a post office read or the store tool hashes a password. Only the functions
// the program calls are looked up.
class CryptoLibrary {
public:
    // Nullptr when the library or one of its functions is missing; the result is kept.
    static const CryptoLibrary* Get();

    // PBKDF2 with HMAC-SHA256 (RFC 8018); empty when the derivation fails.
    QByteArray Pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations, qsizetype keyBytes) const;

    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2Hmac = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
};
