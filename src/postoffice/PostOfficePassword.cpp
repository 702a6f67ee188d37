/*
 * Turns a password into a salted PBKDF2 record and checks a password against one. Hash draws a
 * salt, derives a key and joins scheme, iteration count, salt and key with '$'. Verify parses such
 * a record, derives again with its salt and count, and compares the keys. When CryptoLibrary::Get
 * gives null, Hash returns a null string and Verify false.
 */
#include "postoffice/PostOfficePassword.h"

#include "platform/CryptoLibrary.h"
#include "postoffice/PasswordMemory.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

struct Record {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool Parse(const QString& text, Record& record)
{
    // Base64 has no '$', so the salt and key cannot add parts; 16 salt bytes take 24 characters,
    // 32 key bytes take 44.
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    record.iterations = parts[1].toInt(&ok);
    // The upper bound limits how much work a record can ask of Verify.
    if (!ok || record.iterations < 1 || record.iterations > PostOfficePassword::MaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.size() < SaltBytes || key.decoded.size() != KeyBytes)
        return false;
    record.salt = salt.decoded;
    record.key = key.decoded;
    return true;
}

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto)
        return QByteArray();
    QByteArray bytes = password.toUtf8();
    const QByteArray key = crypto->Pbkdf2Sha256(bytes, salt, iterations, KeyBytes);
    // Only this UTF-8 copy is wiped; the password itself stays with the caller.
    PasswordMemory::Wipe(bytes);
    return key;
}

// Takes as long for a near miss as for a far one.
bool EqualInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differing bits stay set to the end, with no early exit: 0x41 against 0x43 leaves 0x02.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}

QString PostOfficePassword::Hash(const QString& password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // A fresh salt for each call makes two records of the same password differ.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = Derive(password, salt, iterations);
    if (key.isEmpty())
        return QString();
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool PostOfficePassword::Verify(const QString& password, const QString& record)
{
    Record parsed;
    if (!Parse(record, parsed))
        return false;
    const QByteArray key = Derive(password, parsed.salt, parsed.iterations);
    return !key.isEmpty() && EqualInConstantTime(key, parsed.key);
}

bool PostOfficePassword::IsWellFormed(const QString& record)
{
    Record parsed;
    return Parse(record, parsed);
}
