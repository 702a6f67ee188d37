/*
 * Runs CRegistry, and the RegistryStore text format beneath it, against a store file in the home
 * that TestHome sets up. init() makes a fresh home for each test or data row, and cleanup() checks
 * the scripted message boxes before dropping it. Many tests write a store with WriteStore(), open
 * a key, and compare the code caught by ThrownCode() with the state left in the object. Tests of
 * writing read the file back as bytes or load it into a second object. The expected codes are
 * Windows error numbers; ThrownCode() gives -1 when nothing was thrown.
 */
#include "ScriptedMessageBoxes.h"
#include "TestHome.h"
#include "ThrownCode.h"
#include "TestClassRegistry.h"

#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"
#include "settings/RegistryStore.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString InternetSettings = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// Five values in a fixed order: a dword, two texts, a binary value continued on a second line by a
// backslash, and the unnamed default written as @. Tests depend on this order and on the exact
// lengths, so a value added here changes the expected enumeration.
const QByteArray UserExport = "Windows Registry Editor Version 5.00\r\n"
                              "\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n"
                              "\"ProxyEnable\"=dword:00000001\r\n"
                              "\"ProxyServer\"=\"proxy.example:8080\"\r\n"
                              "\"ProxyOverride\"=\"*.corp.example;<local>\"\r\n"
                              "\"Blob\"=hex:01,02,\\\r\n"
                              "  03\r\n"
                              "@=\"default\"\r\n";

// The path is asked for on each call, so the text lands in the home that init() made for the
// running test.
void WriteStore(const QByteArray& text)
{
    TestHome::WriteFile(RegistryStore::DefaultPath(), text);
}

QByteArray ReadStore()
{
    return TestHome::ReadFile(RegistryStore::DefaultPath());
}

}

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The _data functions run
    // earlier, when no home exists, so they only fill tables and leave writing to the test itself.
    void init()
    {
        m_home = std::make_unique<TestHome>();
    }
    void cleanup()
    {
        // The scripted boxes are checked and then cleared, since m_boxes lives as long as the
        // class and would carry expectations into the next test.
        VERIFY_MESSAGE_BOXES(m_boxes);
        m_boxes.Clear();
        m_home.reset();
    }

    void openMissingKeyThrowsNotFoundAndStaysClosed_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::newRow("no store file") << QByteArray();
        QTest::newRow("other keys only") << QByteArray("[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"b\"\n");
        QTest::newRow("same name under another root")
            << QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n");
    }
    void openMissingKeyThrowsNotFoundAndStaysClosed()
    {
        QFETCH(QByteArray, store);
        // An empty array stands for having no store file at all, not for an empty file.
        if (!store.isEmpty())
            WriteStore(store);
        CRegistry registry;
        // Code 2, file not found, is both thrown and kept as the last result, whether the whole
        // file or just the key is missing.
        QCOMPARE(ThrownCode([&] { registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS); }), 2);
        QCOMPARE(registry.m_bOpen, 0);
        QCOMPARE(registry.GetLastResult(), 2);
    }

    void queryValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("capacity");
        QTest::addColumn<qint32>("code");
        QTest::addColumn<quint32>("size");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("dword") << "ProxyEnable" << 4u << 0 << 4u << REG_DWORD << QByteArray("\1\0\0\0", 4);
        QTest::newRow("name in other case") << "proxyenable" << 4u << 0 << 4u << REG_DWORD << QByteArray("\1\0\0\0", 4);
        // The text has 18 characters and counts 19 bytes with its NUL. Passing 19 to QByteArray
        // takes in the literal's own terminator.
        QTest::newRow("text with its NUL") << "ProxyServer" << 1024u << 0 << 19u << REG_SZ
                                           << QByteArray("proxy.example:8080", 19);
        QTest::newRow("text exactly fits") << "ProxyServer" << 19u << 0 << 19u << REG_SZ
                                           << QByteArray("proxy.example:8080", 19);
        // With 18 bytes for 19 the call throws 234, more data, yet still reports the 19 needed, so
        // a caller can retry with a larger buffer.
        QTest::newRow("buffer one byte short") << "ProxyServer" << 18u << 234 << 19u << REG_SZ << QByteArray();
        QTest::newRow("dword into 2 bytes") << "ProxyEnable" << 2u << 234 << 4u << REG_DWORD << QByteArray();
        QTest::newRow("hex over two lines") << "Blob" << 8u << 0 << 3u << REG_BINARY << QByteArray("\1\2\3", 3);
        QTest::newRow("default value") << "" << 64u << 0 << 8u << REG_SZ << QByteArray("default", 8);
        // When the value is missing, the length stays at the 64 passed in and the type stays
        // REG_NONE, its starting value in the test.
        QTest::newRow("missing value") << "ProxyUser" << 64u << 2 << 64u << REG_NONE << QByteArray();
    }
    void queryValue()
    {
        QFETCH(QString, name);
        QFETCH(quint32, capacity);
        QFETCH(qint32, code);
        QFETCH(quint32, size);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        WriteStore(UserExport);
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS);
        // The filler 0x7f occurs in no expected data, so a byte the call failed to write shows up
        // in the comparison.
        QByteArray buffer(qsizetype(capacity), '\x7f');
        quint32 length = capacity;
        quint32 gotType = REG_NONE;
        const qint32 thrown = ThrownCode([&] { registry.QueryValue(buffer.data(), &length, &gotType, name); });
        QCOMPARE(thrown, code == 0 ? -1 : code);
        QCOMPARE(registry.GetLastResult(), code);
        QCOMPARE(length, size);
        QCOMPARE(gotType, type);
        if (code == 0)
            QCOMPARE(buffer.left(qsizetype(length)), data);
        QCOMPARE(registry.m_bOpen, 1);
    }

    void queryValueWithoutBufferGivesLength()
    {
        WriteStore(UserExport);
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_READ);
        quint32 length = 0;
        // Without a buffer the call is a question about size: it succeeds although length starts
        // at 0, and gives 22 characters plus the NUL, 23.
        QCOMPARE(registry.QueryValue(nullptr, &length, nullptr, QStringLiteral("ProxyOverride")), 0);
        QCOMPARE(length, quint32(sizeof("*.corp.example;<local>")));
    }

    void enumValueEndsWithZero()
    {
        WriteStore(UserExport);
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS);
        QStringList names;
        char name[64];
        for (quint32 index = 0;; ++index) {
            // The size is both input and output: room in the buffer before the call, name length
            // without the NUL after it. It must be reset on each round, or a short name would
            // shrink the room for the next.
            quint32 nameSize = sizeof(name);
            quint32 type = 0;
            quint32 dataSize = 0;
            if (!registry.EnumValue(index, name, &nameSize, &type, nullptr, &dataSize))
                break;
            QCOMPARE(nameSize, quint32(qstrlen(name)));
            names.append(QString::fromUtf8(name));
        }
        QCOMPARE(names, QStringList({"ProxyEnable", "ProxyServer", "ProxyOverride", "Blob", ""}));
        // The end of the list is an ordinary return of 0 with 259, no more items, as the last
        // result. Only a name buffer that is too small throws, so a loop cannot mistake it for the
        // end.
        QCOMPARE(registry.GetLastResult(), 259);

        quint32 small = 5; // "ProxyEnable" needs 12 with its NUL
        QCOMPARE(ThrownCode([&] { registry.EnumValue(0, name, &small, nullptr, nullptr, nullptr); }), 234);
        quint32 nameSize = sizeof(name);
        QCOMPARE(registry.EnumValue(99, name, &nameSize, nullptr, nullptr, nullptr), 0);
    }

    void enumKeyListsSubkeysInOrder()
    {
        // A stands in the file only as part of A\deep, and Software has no section of its own;
        // both must still exist as keys.
        WriteStore("[HKEY_CURRENT_USER\\Software\\b]\n[HKEY_CURRENT_USER\\Software\\A\\deep]\n"
                   "[HKEY_CURRENT_USER\\Software\\c]\n");
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, QStringLiteral("Software"), 0, KEY_READ);
        QStringList names;
        char name[32];
        char className[8];
        QDateTime written;
        for (quint32 index = 0;; ++index) {
            quint32 nameSize = sizeof(name);
            quint32 classSize = sizeof(className);
            if (!registry.EnumKey(index, name, &nameSize, &written, className, &classSize))
                break;
            QCOMPARE(classSize, 0u);
            names.append(QString::fromUtf8(name));
        }
        // Direct children only, so deep is missing, and ordered by name although b comes first in
        // the file.
        QCOMPARE(names, QStringList({"A", "b", "c"}));
        QVERIFY(written.isValid());
    }

    void closeOnClosedReturnsZero()
    {
        CRegistry registry;
        QCOMPARE(ThrownCode([&] { registry.Open(HKEY_CURRENT_USER, QStringLiteral("Missing"), 0, KEY_READ); }), 2);
        // The failed Open() has left 2 as the last result. Closing with no key held is no error
        // and resets it to 0.
        QCOMPARE(registry.Close(), 0);
        QCOMPARE(registry.GetLastResult(), 0);
        QCOMPARE(registry.m_bOpen, 0);
    }

    void callsOnClosedObjectThrowInvalidHandle()
    {
        WriteStore(UserExport);
        CRegistry registry;
        char buffer[16];
        quint32 size = sizeof(buffer);
        // Nothing here makes a saved.reg, so getting 6, invalid handle, rather than 2 from the
        // file calls means that the handle is checked before the path.
        const QList<std::function<void()>> calls = {
            [&] { registry.QueryValue(buffer, &size, nullptr, QStringLiteral("ProxyEnable")); },
            [&] { registry.SetValue(QStringLiteral("X"), "1", 2, REG_SZ); },
            [&] { registry.DeleteKey(QStringLiteral("X")); },
            [&] { registry.EnumValue(0, buffer, &size, nullptr, nullptr, nullptr); },
            [&] { registry.EnumKey(0, buffer, &size, nullptr, nullptr, nullptr); },
            [&] { registry.SaveKey(m_home->TempDir() + QStringLiteral("/saved.reg"), nullptr); },
            [&] { registry.RestoreKey(m_home->TempDir() + QStringLiteral("/saved.reg"), 0); },
            [&] { registry.LoadKey(QStringLiteral("X"), m_home->TempDir() + QStringLiteral("/saved.reg")); },
            [&] { registry.UnLoadKey(QStringLiteral("X")); },
        };
        for (qsizetype i = 0; i < calls.size(); ++i) {
            QCOMPARE(ThrownCode(calls.at(i)), 6);
            QCOMPARE(registry.m_bOpen, 0);
        }
        QCOMPARE(ReadStore(), UserExport);
    }

    void openOnOpenObjectClosesFirstKey()
    {
        WriteStore(UserExport);
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS);
        registry.Open(HKEY_CURRENT_USER, QStringLiteral("Software"), 0, KEY_ALL_ACCESS);
        QCOMPARE(registry.m_hKey.path, QStringLiteral("HKEY_CURRENT_USER\\Software"));
        QCOMPARE(registry.m_bOpen, 1);
        // A failed Open has closed the key held before it.
        QCOMPARE(ThrownCode([&] { registry.Open(HKEY_CURRENT_USER, QStringLiteral("Missing"), 0, KEY_READ); }), 2);
        QCOMPARE(registry.m_bOpen, 0);
    }

    void heldKeysAreReleasedByCloseOpenAndDestructor()
    {
        // A loaded key cannot be unloaded while a key inside it is held, which makes holding visible.
        const QString hive = m_home->TempDir() + QStringLiteral("/hive.reg");
        // The file's top key is called Saved, but LoadKey() below brings it in as Loaded: the name
        // comes from the call, not from the file.
        TestHome::WriteFile(hive, "[HKEY_USERS\\Saved]\n\"Name\"=\"value\"\n[HKEY_USERS\\Saved\\Sub]\n");
        CRegistry users;
        users.Open(HKEY_USERS, QString(), 0, KEY_ALL_ACCESS);
        users.LoadKey(QStringLiteral("Loaded"), hive);

        {
            CRegistry inner;
            inner.Open(HKEY_USERS, QStringLiteral("Loaded\\Sub"), 0, KEY_ALL_ACCESS);
            QCOMPARE(ThrownCode([&] { users.UnLoadKey(QStringLiteral("Loaded")); }), 5);
            inner.Open(HKEY_USERS, QStringLiteral("Loaded"), 0, KEY_ALL_ACCESS); // closes Sub first
            inner.SetValue(QStringLiteral("Added"), "new", 4, REG_SZ);
            QCOMPARE(ThrownCode([&] { users.UnLoadKey(QStringLiteral("Loaded")); }), 5);
        } // the destructor closes
        // This succeeds only if the second Open() released Sub and the destructor released Loaded;
        // a hold left by either would give 5, access denied, again.
        QCOMPARE(users.UnLoadKey(QStringLiteral("Loaded")), 0);

        CRegistry check;
        QCOMPARE(ThrownCode([&] { check.Open(HKEY_USERS, QStringLiteral("Loaded"), 0, KEY_READ); }), 2);
        // Unloading takes the key out of the store and writes its content, with the value added
        // meanwhile, back to the hive file. There it now stands under the name Loaded.
        RegistryStore written;
        QCOMPARE(written.Load(hive), 0);
        QVERIFY(written.FindValue(QStringLiteral("HKEY_USERS\\Loaded"), QStringLiteral("Added")));
        QVERIFY(written.HasKey(QStringLiteral("HKEY_USERS\\Loaded\\Sub")));
    }

    void writesGoThroughToTheStoreFile()
    {
        CRegistry registry;
        quint32 disposition = 0;
        // Create() makes each missing key on the way, so the expected file lists five sections.
        registry.Create(&disposition, HKEY_CURRENT_USER, InternetSettings, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr);
        QCOMPARE(disposition, REG_CREATED_NEW_KEY);
        const quint32 one = 1;
        registry.SetValue(QStringLiteral("ProxyEnable"), &one, 4, REG_DWORD);
        registry.SetValue(QStringLiteral("ProxyServer"), "10.0.0.1:3128", 14, REG_SZ);
        // Quotes and backslashes in the name are escaped in the file. The line break in the value
        // cannot stand inside quoted text, so the value is written as hex(1), the bytes 61 0a 62
        // 00 with the NUL.
        registry.SetValue(QStringLiteral("Path \"quoted\" \\ back"), "a\nb", 4, REG_SZ);
        QCOMPARE(ReadStore(),
                 QByteArray("Windows Registry Editor Version 5.00\n\n"
                            "[HKEY_CURRENT_USER\\Software]\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Microsoft]\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows]\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion]\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
                            "\"ProxyEnable\"=dword:00000001\n"
                            "\"ProxyServer\"=\"10.0.0.1:3128\"\n"
                            "\"Path \\\"quoted\\\" \\\\ back\"=hex(1):61,0a,62,00\n\n"));
        // Nothing but the store is left in its folder: no temporary file.
        QCOMPARE(QDir(QFileInfo(RegistryStore::DefaultPath()).absolutePath()).entryList(QDir::Files),
                 QStringList({"registry.reg"}));

        CRegistry again;
        again.Create(&disposition, HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS, nullptr);
        QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);
        char text[8];
        quint32 size = sizeof(text);
        again.QueryValue(text, &size, nullptr, QStringLiteral("path \"QUOTED\" \\ back"));
        QCOMPARE(QByteArray(text, qsizetype(size)), QByteArray("a\nb", 4));

        CRegistry parent;
        parent.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows"), 0, KEY_ALL_ACCESS);
        // A key that still has subkeys is not deleted; the call throws 5. The next line deletes
        // the leaf by a path of two names, which works.
        QCOMPARE(ThrownCode([&] { parent.DeleteKey(QStringLiteral("CurrentVersion")); }), 5);
        parent.DeleteKey(QStringLiteral("CurrentVersion\\Internet Settings"));
        // The object again still holds the key just deleted. It gets 1018, key marked for
        // deletion, and not the 2 that naming a missing key gives.
        QCOMPARE(ThrownCode([&] { again.QueryValue(text, &size, nullptr, QStringLiteral("ProxyEnable")); }), 1018);
        QCOMPARE(ThrownCode([&] { parent.DeleteKey(QStringLiteral("CurrentVersion\\Internet Settings")); }), 2);
    }

    void saveAndRestoreKey()
    {
        WriteStore(UserExport);
        const QString saved = m_home->TempDir() + QStringLiteral("/saved.reg");
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS);
        registry.SaveKey(saved, nullptr);
        // SaveKey() does not overwrite: the file from the first call makes the second throw 183,
        // already exists.
        QCOMPARE(ThrownCode([&] { registry.SaveKey(saved, nullptr); }), 183);

        CRegistry copy;
        copy.Create(nullptr, HKEY_CURRENT_USER, QStringLiteral("Software\\Copy"), 0, KEY_ALL_ACCESS, nullptr);
        // Old is there to be lost: RestoreKey() replaces the key's content and does not merge.
        copy.SetValue(QStringLiteral("Old"), "x", 2, REG_SZ);
        copy.RestoreKey(saved, 0);
        quint32 size = 0;
        QCOMPARE(ThrownCode([&] { copy.QueryValue(nullptr, &size, nullptr, QStringLiteral("Old")); }), 2);
        char server[32];
        size = sizeof(server);
        copy.QueryValue(server, &size, nullptr, QStringLiteral("ProxyServer"));
        QCOMPARE(QByteArray(server), QByteArray("proxy.example:8080"));
        QCOMPARE(ThrownCode([&] { copy.RestoreKey(saved + QStringLiteral(".missing"), 0); }), 2);
    }

    void unreadableStoreFailsEveryRead_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<int>("line");
        QTest::newRow("value before any key") << QByteArray("\"A\"=\"b\"\n") << 1;
        QTest::newRow("unknown root") << QByteArray("[HKEY_NOWHERE\\Software]\n") << 1;
        QTest::newRow("bad dword") << QByteArray("[HKEY_CURRENT_USER\\S]\n\"A\"=dword:1234567890\n") << 2;
        QTest::newRow("unclosed text") << QByteArray("[HKEY_CURRENT_USER\\S]\n\n\"A\"=\"b\n") << 3;
        // The file has a single backslash before the d, which is no accepted escape; a path needs
        // its backslashes doubled.
        QTest::newRow("bad escape") << QByteArray("[HKEY_CURRENT_USER\\S]\n\"A\"=\"C:\\dir\"\n") << 2;
        QTest::newRow("odd line") << QByteArray("[HKEY_CURRENT_USER\\S]\nProxyEnable=1\n") << 2;
        QTest::newRow("hex cut off") << QByteArray("[HKEY_CURRENT_USER\\S]\n\"A\"=hex:01,\\") << 2;
    }
    void unreadableStoreFailsEveryRead()
    {
        QFETCH(QByteArray, store);
        QFETCH(int, line);
        const qint32 code = 1009;
        WriteStore(store);
        const QRegularExpression warning(QStringLiteral("registry.reg: not in the registry export format; line %1 ").arg(line));
        // Each ignoreMessage() accounts for one warning, and one that stays away fails the test.
        // Two are expected because Open() and Create() each read the store.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        CRegistry registry;
        QCOMPARE(ThrownCode([&] { registry.Open(HKEY_CURRENT_USER, QString(), 0, KEY_READ); }), code);
        QCOMPARE(registry.m_bOpen, 0);
        // A store that cannot be read is never overwritten.
        QCOMPARE(ThrownCode([&] {
                     registry.Create(nullptr, HKEY_CURRENT_USER, QStringLiteral("New"), 0, KEY_ALL_ACCESS, nullptr);
                 }),
                 code);
        QCOMPARE(ReadStore(), store);
    }

    void readsAnExportInUtf16()
    {
        // FF FE marks little-endian UTF-16. utf16() gives the host's byte order, so this setup
        // assumes a little-endian machine; size() counts two-byte units, hence the factor 2.
        QByteArray utf16("\xff\xfe");
        const QString text = QString::fromUtf8(UserExport);
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        WriteStore(utf16);
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettings.toUpper(), 0, KEY_READ);
        char server[32];
        quint32 size = sizeof(server);
        registry.QueryValue(server, &size, nullptr, QStringLiteral("ProxyServer"));
        QCOMPARE(QByteArray(server), QByteArray("proxy.example:8080"));
    }

    void storeRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        // Reading is lenient and writing is strict: the missing header is added, the comment
        // dropped, the root name put in capitals and dword:1 filled up to 8 digits.
        QTest::newRow("hand-written, no header, blanks and comments")
            << QByteArray("; my proxy\n[hkey_current_user\\S]\n  \"A\" = dword:1\n\"B\"=\"x\\\"y\"\n")
            << QByteArray("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\S]\n"
                          "\"A\"=dword:00000001\n\"B\"=\"x\\\"y\"\n\n");
        // A value set to - is removed, and a section with a leading - removes its key. C follows
        // that section and has no key to go to, so it is dropped. The parent S was created along
        // the way and stays.
        QTest::newRow("deletions")
            << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\S\\T]\n\"A\"=\"1\"\n\"B\"=\"2\"\n\"A\"=-\n"
                          "[-HKEY_CURRENT_USER\\S\\T]\n\"C\"=\"ignored\"\n")
            << QByteArray("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\S]\n\n");
        QTest::newRow("typed hex and the root's own value")
            << QByteArray("[HKEY_LOCAL_MACHINE]\n@=hex(2):25,00,00,00\n\"Q\"=hex(b):01,00,00,00,00,00,00,00\n")
            << QByteArray("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE]\n"
                          "@=hex(2):25,00,00,00\n\"Q\"=hex(b):01,00,00,00,00,00,00,00\n\n");
    }
    void storeRoundTrip()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        RegistryStore store;
        QCOMPARE(store.Parse(text), 0);
        QCOMPARE(store.Serialize(), written);
        // Parsing the written form and writing it again must change nothing, so repeated saves do
        // not alter a store.
        RegistryStore again;
        QCOMPARE(again.Parse(written), 0);
        QCOMPARE(again.Serialize(), written);
    }

    void reportErrorShowsCodeAndDescription_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("not found") << 2 << "The system cannot find the file specified.";
        QTest::newRow("more data") << 234 << "More data is available.";
        QTest::newRow("no text") << 31 << "No description is available for this error code.";
    }
    void reportErrorShowsCodeAndDescription()
    {
        QFETCH(qint32, code);
        QFETCH(QString, description);
        const QString text = QStringLiteral("Registry Error\n\nError Code: %1\nDescription: %2").arg(code).arg(description);
        // The box has to be scripted before ReportError() runs; cleanup() checks the script
        // afterwards.
        m_boxes.Expect(text, MessageResult::Ok);
        const CRegistryException error(code);
        QCOMPARE(error.ReportError(), MessageResult::Ok);
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }

private:
    std::unique_ptr<TestHome> m_home;
    ScriptedMessageBoxes m_boxes;
};

SIZER_TEST_CLASS(TestRegistry)
#include "TestRegistry.moc"
