/*
 * Derives a key from a password and salt by repeated HMAC, appending one digest-sized block at a
 * time. A count below 1 gives an empty key.
 */
#include "platform/Pbkdf2.h"

#include <QMessageAuthenticationCode>

QByteArray Pbkdf2::DeriveKey(QCryptographicHash::Algorithm algorithm, const QByteArray& password,
                             const QByteArray& salt, int iterations, qsizetype keyBytes)
{
    QByteArray key;
    if (iterations < 1 || keyBytes < 1)
        return key;
    key.reserve(keyBytes);
    QMessageAuthenticationCode hmac(algorithm, password);
    for (quint32 block = 1; key.size() < keyBytes; ++block) {
        // The block number goes in as four bytes, highest first: block 1 is 0, 0, 0, 1.
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        // data() detaches t from u, so the XOR below leaves the next round's input intact.
        char* sum = t.data();
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            const char* next = u.constData();
            for (qsizetype j = 0; j < t.size(); ++j)
                sum[j] = char(sum[j] ^ next[j]);
        }
        // The last block is cut to fit: 40 bytes from a 32-byte digest take 32, then 8.
        key += t.left(keyBytes - key.size());
    }
    return key;
}
