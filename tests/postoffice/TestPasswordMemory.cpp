/*
 * Checks that PasswordMemory::Wipe empties a string or byte array, leaves zeros in the buffer
 * where the text stood, and does not reach another string that shared the buffer.
 */
#include "TestClassRegistry.h"
#include "postoffice/PasswordMemory.h"

#include <QTest>

#include <algorithm>

class TestPasswordMemory : public QObject {
    Q_OBJECT
private slots:
    void wipeOverwritesTheTextWhereItStands();
    void wipeOfASharedTextLeavesTheOtherCopy();
    void wipeOfBytes();
};

// The storage stays with the emptied text, so the test may look at it.
void TestPasswordMemory::wipeOverwritesTheTextWhereItStands()
{
    QString password = QString::fromUtf8("s3cret-größe");
    const qsizetype length = password.size();
    // Address and length are taken before the wipe, as the emptied string reports size 0.
    // constData never detaches, so this is the buffer the string really uses.
    const QChar* storage = password.constData();
    PasswordMemory::Wipe(password);
    QVERIFY(password.isEmpty());
    QCOMPARE(password.constData(), storage);
    QVERIFY(std::all_of(storage, storage + length, [](QChar c) { return c.unicode() == 0; }));
}

void TestPasswordMemory::wipeOfASharedTextLeavesTheOtherCopy()
{
    QString password = QString::fromUtf8("s3cret");
    // After this assignment both strings share one buffer; zeros written without detaching first
    // would destroy password as well.
    QString copy = password;
    PasswordMemory::Wipe(copy);
    QVERIFY(copy.isEmpty());
    QCOMPARE(password, QStringLiteral("s3cret"));
    // A literal in read-only memory is let go, not written.
    QString literal = QStringLiteral("literal");
    PasswordMemory::Wipe(literal);
    QVERIFY(literal.isEmpty());
}

void TestPasswordMemory::wipeOfBytes()
{
    QByteArray bytes("s3cret");
    const char* storage = bytes.constData();
    PasswordMemory::Wipe(bytes);
    QVERIFY(bytes.isEmpty());
    QCOMPARE(bytes.constData(), storage);
    // 6 is the length of the text before the wipe.
    QVERIFY(std::all_of(storage, storage + 6, [](char c) { return c == 0; }));
}

SIZER_TEST_CLASS(TestPasswordMemory)
#include "TestPasswordMemory.moc"
