/*
 * Checks the PBKDF2 derivation against fixed keys, then the password records built on it. Slots
 * come in pairs: the one ending in _data fills a table, and Qt Test runs its partner once for each
 * row. Raw keys come from CryptoLibrary, while PostOfficePassword makes and checks records, which
 * are text in four fields parted by dollar signs: scheme, iteration count, salt and key, the last
 * two in Base64. The record tests cover stored files, freshly made hashes and records put together
 * by hand.
 */
#include "TestClassRegistry.h"
#include "platform/CryptoLibrary.h"
#include "postoffice/PostOfficePassword.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The class is declared in a source file, so its moc output is included at the very end; without
// that include the meta-object that Q_OBJECT declares would have no definition.
class TestPbkdf2 : public QObject {
    Q_OBJECT
private slots:
    void knownVectors_data();
    void knownVectors();
    void shippedStoresStillVerify_data();
    void shippedStoresStillVerify();
    void hashesVerifyOnlyTheirPassword();
    void recordsKeepTheirIterationCount_data();
    void recordsKeepTheirIterationCount();
};

// PBKDF2-HMAC-SHA256 vectors of RFC 7914 section 11, plus shorter and longer keys
// that end inside a block and span several blocks.
void TestPbkdf2::knownVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("keyBytes");
    // Written in lower-case hex, because the test compares it with toHex(), which gives lower-case
    // digits; 64 key bytes make 128 digits.
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("passwd, one iteration") << QByteArray("passwd") << QByteArray("salt") << 1 << 64
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("Password, 80000 iterations") << QByteArray("Password") << QByteArray("NaCl") << 80000 << 64
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // SHA-256 yields 32 bytes a block, so a 20-byte key is the first block cut short: its 40
    // digits are the start of the first row's key, which has the same password, salt and count.
    QTest::newRow("part of a block") << QByteArray("passwd") << QByteArray("salt") << 1 << 20
        << QByteArray("55ac046e56e3089fec1691c22544b605f9418521");
    QTest::newRow("one block") << QByteArray("password") << QByteArray("salt") << 2 << 32
        << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("empty password") << QByteArray() << QByteArray("salt") << 3 << 32
        << QByteArray("5ddf839afa2d5fb4be56e1a0f48917617559bef61ec122bfca1c7f75ac8f401d");
}

void TestPbkdf2::knownVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, keyBytes);
    QFETCH(QByteArray, key);
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    QVERIFY(crypto);
    QCOMPARE(crypto->Pbkdf2Sha256(password, salt, iterations, keyBytes).toHex(), key);
}

// The sample post offices were hashed before this derivation existed; their password is "sample".
void TestPbkdf2::shippedStoresStillVerify_data()
{
    QTest::addColumn<QString>("postOffice");
    QTest::newRow("HQ") << "HQ";
    QTest::newRow("EAST") << "EAST";
    QTest::newRow("WEST") << "WEST";
}

void TestPbkdf2::shippedStoresStillVerify()
{
    QFETCH(QString, postOffice);
    QFile store(QStringLiteral(SIZER_SOURCE_DIR "/data/postoffices/%1/postoffice.tpd").arg(postOffice));
    QVERIFY(store.open(QIODevice::ReadOnly));
    // The dollar signs are escaped, since a bare one would anchor the match at the end of the
    // text. The first record in the file is the one taken.
    const QRegularExpression record(QStringLiteral("pbkdf2-sha256\\$\\d+\\$[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+"));
    // Latin-1 turns each byte into one character, so whatever else the file holds cannot upset the
    // decoding of the ASCII record.
    const QRegularExpressionMatch match = record.match(QString::fromLatin1(store.readAll()));
    QVERIFY(match.hasMatch());
    QVERIFY(PostOfficePassword::Verify(QStringLiteral("sample"), match.captured()));
    QVERIFY(!PostOfficePassword::Verify(QStringLiteral("Sample"), match.captured()));
}

void TestPbkdf2::hashesVerifyOnlyTheirPassword()
{
    const QString record = PostOfficePassword::Hash(QStringLiteral("größe"));
    // Hash without a count uses the default, pinned here at 600000; a new default has to be
    // entered here too.
    QVERIFY2(record.startsWith(QStringLiteral("pbkdf2-sha256$600000$")), qPrintable(record));
    QVERIFY(PostOfficePassword::IsWellFormed(record));
    QVERIFY(PostOfficePassword::Verify(QStringLiteral("größe"), record));
    // The wrong password is what dropping the umlaut and writing ß as ss would give, so neither
    // may happen before hashing.
    QVERIFY(!PostOfficePassword::Verify(QStringLiteral("grosse"), record));
}

// A record is checked with the count it names, within the bounds a read accepts.
void TestPbkdf2::recordsKeepTheirIterationCount_data()
{
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("one") << 1 << true;
    QTest::newRow("few") << 16 << true;
    QTest::newRow("the earlier default") << 100000 << true;
    QTest::newRow("the most a read accepts") << PostOfficePassword::MaxIterations << true;
    // The bound is inclusive: the maximum itself passes and one more fails. Both rows are reckoned
    // from the constant, so they follow it when it changes.
    QTest::newRow("more than a read accepts") << PostOfficePassword::MaxIterations + 1 << false;
    QTest::newRow("none") << 0 << false;
}

void TestPbkdf2::recordsKeepTheirIterationCount()
{
    QFETCH(int, iterations);
    QFETCH(bool, wellFormed);
    // The record is built here, since one outside the bounds is not hashed at
    // all; its key then does not matter, as it is never compared.
    const QByteArray salt("0123456789abcdef");
    // The filler key has the proper 32 bytes, which leaves the count as the only thing wrong with
    // the record.
    const QByteArray key = wellFormed ? CryptoLibrary::Get()->Pbkdf2Sha256("pw", salt, iterations, 32) : QByteArray(32, 'k');
    // The first arg() fills %1 with the count and the second fills the other two places in one
    // pass: 16 iterations give a record starting "pbkdf2-sha256$16$MDEy".
    const QString record = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                               .arg(iterations)
                               .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
    QCOMPARE(PostOfficePassword::IsWellFormed(record), wellFormed);
    QCOMPARE(PostOfficePassword::Verify(QStringLiteral("pw"), record), wellFormed);
    // The large counts cost too much to check again here.
    if (wellFormed && iterations <= 100000) {
        QVERIFY(!PostOfficePassword::Verify(QStringLiteral("pW"), record));
        // A new record names the count it was made with.
        const QString made = PostOfficePassword::Hash(QStringLiteral("pw"), iterations);
        QVERIFY2(made.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(iterations)), qPrintable(made));
        QVERIFY(PostOfficePassword::Verify(QStringLiteral("pw"), made));
    }
}

SIZER_TEST_CLASS(TestPbkdf2)
#include "TestPbkdf2.moc"
