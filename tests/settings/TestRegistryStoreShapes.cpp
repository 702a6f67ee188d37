/*
 * Feeds RegistryStore registry text far beyond everyday size and checks what it holds afterwards.
 * Three tests build the text in memory, hand it to Parse and then query the store; the last writes
 * an oversized file and goes through Load. The expected counts and positions follow from the loops
 * that build the text, so a changed loop bound needs new expectations.
 */
#include "TestHome.h"
#include "TestClassRegistry.h"

#include "settings/RegistryStore.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Stores of shapes that real ones never have: very many values, very deep keys, too many bytes.
class TestRegistryStoreShapes : public QObject {
    Q_OBJECT

private slots:
    void manyValuesInOneKey()
    {
        QByteArray text = "[HKEY_CURRENT_USER\\Big]\n";
        for (int i = 0; i < 20000; ++i)
            text += "\"v" + QByteArray::number(i) + "\"=dword:" + QByteArray::number(i, 16) + "\n";
        // Set again in other letter case, and removed: the first spelling and order stay.
        text += "\"V7\"=\"seven\"\n\"v8\"=-\n";
        // Setting V7 again must find v7 and replace its data in place, and removing v8 moves v9 up
        // to index 8. That leaves 20000 - 1 = 19999 values.
        RegistryStore store;
        QCOMPARE(store.Parse(text), ERROR_SUCCESS);
        const QList<RegistryValue> values = store.Values(QStringLiteral("HKEY_CURRENT_USER\\Big"));
        QCOMPARE(values.size(), 19999);
        QCOMPARE(values.at(7).name, QStringLiteral("v7"));
        // Length 6 takes in the terminating NUL, which is part of the stored string data.
        QCOMPARE(values.at(7).data, QByteArray("seven", 6));
        QCOMPARE(values.at(8).name, QStringLiteral("v9"));
        QVERIFY(store.FindValue(QStringLiteral("hkey_current_user\\BIG"), QStringLiteral("V19999")));
        QVERIFY(!store.FindValue(QStringLiteral("HKEY_CURRENT_USER\\Big"), QStringLiteral("v8")));
    }

    void removingMostValuesKeepsTheRest()
    {
        QByteArray text = "[HKEY_CURRENT_USER\\K]\n";
        for (int i = 0; i < 1000; ++i)
            text += "\"v" + QByteArray::number(i) + "\"=\"x\"\n";
        // The last round has i = 999 and removes v1000 and v1001, which were not set. Parse must
        // accept that too.
        for (int i = 0; i < 1000; i += 3)
            text += "\"v" + QByteArray::number(i + 1) + "\"=-\n\"v" + QByteArray::number(i + 2) + "\"=-\n";
        RegistryStore store;
        QCOMPARE(store.Parse(text), ERROR_SUCCESS);
        const QList<RegistryValue> values = store.Values(QStringLiteral("HKEY_CURRENT_USER\\K"));
        // Indexes 0, 3, ..., 999 survive, which makes 334, so the value at position i is named v(3
        // * i).
        QCOMPARE(values.size(), 334);
        for (qsizetype i = 0; i < values.size(); ++i)
            QCOMPARE(values.at(i).name, QStringLiteral("v%1").arg(3 * i));
    }

    void deepKeyImpliesItsParents()
    {
        QString path = QStringLiteral("HKEY_CURRENT_USER");
        for (int i = 0; i < 16000; ++i)
            path += QStringLiteral("\\k");
        RegistryStore store;
        QCOMPARE(store.Parse(("[" + path + "]\n\"A\"=\"deep\"\n").toUtf8()), ERROR_SUCCESS);
        QVERIFY(store.HasKey(path));
        QVERIFY(store.HasKey(QStringLiteral("HKEY_CURRENT_USER\\k\\k")));
        QCOMPARE(store.SubkeyNames(QStringLiteral("HKEY_CURRENT_USER\\k")), QStringList({"k"}));
        // A key that still has subkeys is refused, even one that is only implied.
        QCOMPARE(store.DeleteKey(QStringLiteral("HKEY_CURRENT_USER\\k")), ERROR_ACCESS_DENIED);
        // Written back as it was read: the implied parents stay implied.
        QCOMPARE(store.Serialize(), ("Windows Registry Editor Version 5.00\n\n[" + path + "]\n\"A\"=\"deep\"\n\n").toUtf8());
        // A deleted key leaves its parent in place.
        QCOMPARE(store.DeleteKey(path), ERROR_SUCCESS);
        // Chopping two characters takes off the last "\k" and gives the direct parent.
        QVERIFY(store.HasKey(path.chopped(2)));
        QVERIFY(!store.HasKey(path));
    }

    void storeOverTheCapIsNotRead()
    {
        TestHome home;
        const QString path = RegistryStore::DefaultPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The filler alone reaches the cap, so the header line in front pushes the file over it.
        file.write("[HKEY_CURRENT_USER\\A]\n" + QByteArray(SettingsFile::MaxBytes, ';'));
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path) + " is larger than 1024 KiB"));
        RegistryStore store;
        QCOMPARE(store.Load(path), ERROR_REGISTRY_IO_FAILED);
        // The header comes first in the file, so finding its key would mean that a part had been
        // read.
        QVERIFY(!store.HasKey(QStringLiteral("HKEY_CURRENT_USER\\A")));
    }
};

SIZER_TEST_CLASS(TestRegistryStoreShapes)
#include "TestRegistryStoreShapes.moc"
