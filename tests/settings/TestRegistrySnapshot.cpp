/*
 * Tests how CRegistry works with a RegistrySnapshot: how often the file is opened, and when an
 * edit to it becomes visible. The tests write a store, read it through ServerOf() and QueryText(),
 * then often replace the file and look at which version the next call gives. One shared snapshot
 * plays the part of a run, and a new snapshot that of the next run. FileOpenCounter is set up
 * after the store is written, so that the setup does not count.
 */
#include "FileOpenCounter.h"
#include "TestHome.h"
#include "ThrownCode.h"
#include "TestClassRegistry.h"

#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"
#include "settings/RegistrySnapshot.h"
#include "settings/RegistryStore.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString InternetSettings = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// The result ends inside the Internet Settings section, so a caller can append further value
// lines. The server text goes in unescaped and must hold no quote or backslash. There are exactly
// three values, which the enumeration below relies on.
QByteArray StoreWithServer(const QByteArray& server)
{
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n"
           "\"ProxyEnable\"=dword:00000001\r\n"
           "\"ProxyServer\"=\""
        + server + "\"\r\n\"ProxyOverride\"=\"<local>\"\r\n";
}

void WriteStore(const QByteArray& text)
{
    TestHome::WriteFile(RegistryStore::DefaultPath(), text);
}

// Needs a key already open. Text that does not fit the 256 bytes with its NUL makes QueryValue()
// throw instead of being cut.
QString QueryText(CRegistry& registry, const QString& name)
{
    char buffer[256] = {};
    quint32 size = sizeof(buffer);
    registry.QueryValue(buffer, &size, nullptr, name);
    return QString::fromUtf8(buffer);
}

// Makes two registry calls, an Open() and a QueryValue(). Without a snapshot each of them reads
// the file, which explains the count of 2 in the first test.
QString ServerOf(CRegistry& registry)
{
    registry.Open(HKEY_CURRENT_USER, InternetSettings, 0, KEY_ALL_ACCESS);
    return QueryText(registry, QStringLiteral("ProxyServer"));
}

}

// Registry objects that share a snapshot read the store once and see one version of it.
class TestRegistrySnapshot : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
    }
    void cleanup()
    {
        m_home.reset();
    }

    void oneReadServesEveryCallWithTheSameCodes()
    {
        WriteStore(StoreWithServer("first.example:1"));
        FileOpenCounter opens(RegistryStore::DefaultPath());
        QVERIFY(opens.IsWatching());

        auto snapshot = std::make_shared<RegistrySnapshot>();
        {
            CRegistry registry(snapshot);
            QCOMPARE(ServerOf(registry), QStringLiteral("first.example:1"));
            char enable[4] = {};
            quint32 size = sizeof(enable);
            registry.QueryValue(enable, &size, nullptr, QStringLiteral("ProxyEnable"));
            QCOMPARE(enable[0], '\1');
            QCOMPARE(QueryText(registry, QStringLiteral("ProxyOverride")), QStringLiteral("<local>"));
            QCOMPARE(ThrownCode([&] { QueryText(registry, QStringLiteral("ProxyUser")); }), 2);
            char small[4];
            size = sizeof(small);
            QCOMPARE(ThrownCode([&] { registry.QueryValue(small, &size, nullptr, QStringLiteral("ProxyServer")); }),
                     234);
            char name[64];
            quint32 nameSize = sizeof(name);
            // Index 3 is the first past the three values, so the enumeration ends with 259.
            QCOMPARE(registry.EnumValue(3, name, &nameSize, nullptr, nullptr, nullptr), 0);
            QCOMPARE(registry.GetLastResult(), 259);
        }
        // The first object is gone by now; the snapshot, not the object, keeps what was read.
        CRegistry other(snapshot);
        QCOMPARE(ThrownCode([&] { other.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing"), 0, KEY_READ); }),
                 2);
        QCOMPARE(other.m_bOpen, 0);
        QCOMPARE(ServerOf(other), QStringLiteral("first.example:1"));
        // One open covers the failures above as well as the successes. Take() also starts the
        // count afresh: the next one gives 2, not 3.
        QCOMPARE(opens.Take(), 1);

        // Objects of their own read the file at every call.
        CRegistry own;
        QCOMPARE(ServerOf(own), QStringLiteral("first.example:1"));
        QCOMPARE(opens.Take(), 2);
    }

    void runKeepsTheVersionItReadFirst()
    {
        WriteStore(StoreWithServer("first.example:1"));
        auto snapshot = std::make_shared<RegistrySnapshot>();
        CRegistry registry(snapshot);
        QCOMPARE(ServerOf(registry), QStringLiteral("first.example:1"));

        // Replaced between two reads of the run, with a value the first version lacks.
        WriteStore(StoreWithServer("second.example:2") + "\"ProxyUser\"=\"late\"\r\n");
        QCOMPARE(QueryText(registry, QStringLiteral("ProxyServer")), QStringLiteral("first.example:1"));
        // Even a name that the snapshot lacks does not send it back to the file.
        QCOMPARE(ThrownCode([&] { QueryText(registry, QStringLiteral("ProxyUser")); }), 2);
        CRegistry later(snapshot);
        QCOMPARE(ServerOf(later), QStringLiteral("first.example:1"));

        // The next run sees the edit.
        CRegistry next(std::make_shared<RegistrySnapshot>());
        QCOMPARE(ServerOf(next), QStringLiteral("second.example:2"));
        QCOMPARE(QueryText(next, QStringLiteral("ProxyUser")), QStringLiteral("late"));
    }

    void missingStoreStaysMissingForTheRun()
    {
        auto snapshot = std::make_shared<RegistrySnapshot>();
        CRegistry registry(snapshot);
        QCOMPARE(ThrownCode([&] { ServerOf(registry); }), 2);
        WriteStore(StoreWithServer("first.example:1"));
        // The absence of the file is remembered just as its content would be, so a store made
        // later stays unseen until a new snapshot is used.
        QCOMPARE(ThrownCode([&] { ServerOf(registry); }), 2);
        CRegistry next(std::make_shared<RegistrySnapshot>());
        QCOMPARE(ServerOf(next), QStringLiteral("first.example:1"));
    }

    void storeNotUnderstoodIsReadAndReportedOnce()
    {
        WriteStore("not a registry export\n");
        FileOpenCounter opens(RegistryStore::DefaultPath());
        QVERIFY(opens.IsWatching());
        // Exactly one warning is let through; the pattern given to failOnWarning() matches any
        // text, so a second one fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("registry.reg: not in the registry")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        auto snapshot = std::make_shared<RegistrySnapshot>();
        CRegistry registry(snapshot);
        QCOMPARE(ThrownCode([&] { ServerOf(registry); }), ERROR_BADDB);
        QCOMPARE(registry.m_bOpen, 0);
        CRegistry other(snapshot);
        QCOMPARE(ThrownCode([&] { ServerOf(other); }), ERROR_BADDB);
        QCOMPARE(opens.Take(), 1);
    }

    void changesStartFromTheFileAndAreSeenByTheRun()
    {
        WriteStore(StoreWithServer("first.example:1"));
        auto snapshot = std::make_shared<RegistrySnapshot>();
        CRegistry registry(snapshot);
        QCOMPARE(ServerOf(registry), QStringLiteral("first.example:1"));

        // An edit by hand during the run is kept by a change made through the run.
        WriteStore(StoreWithServer("second.example:2"));
        const char user[] = "someone";
        // The change must be applied to the file as it is now, not to the version read first, or
        // the edit to second.example:2 would be lost. Afterwards the snapshot shows the edit and
        // the new value together.
        registry.SetValue(QStringLiteral("ProxyUser"), user, sizeof(user), REG_SZ);
        CRegistry later(snapshot);
        QCOMPARE(ServerOf(later), QStringLiteral("second.example:2"));
        QCOMPARE(QueryText(later, QStringLiteral("ProxyUser")), QStringLiteral("someone"));

        // Without a snapshot this reads the disk, so it shows that the change was saved and not
        // just kept in memory.
        CRegistry own;
        QCOMPARE(ServerOf(own), QStringLiteral("second.example:2"));
        QCOMPARE(QueryText(own, QStringLiteral("ProxyUser")), QStringLiteral("someone"));

        quint32 disposition = 0;
        CRegistry created(snapshot);
        created.Create(&disposition, HKEY_CURRENT_USER, QStringLiteral("Software\\Made"), REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr);
        QCOMPARE(disposition, REG_CREATED_NEW_KEY);
        // A key created through one object is visible to another on the same snapshot.
        CRegistry check(snapshot);
        QCOMPARE(check.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Made"), 0, KEY_READ), 0);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

SIZER_TEST_CLASS(TestRegistrySnapshot)
#include "TestRegistrySnapshot.moc"
