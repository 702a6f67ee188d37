#include "TestStores.h"

#include "postoffice/PostOfficePassword.h"
#include "postoffice/PostOfficeStoreWriter.h"

#include <QFile>
#include <QHash>
#include <QTest>

namespace TestStores {

QString PasswordRecord(const QString& password)
{
    static QHash<QString, QString> records;
    auto it = records.find(password);
    if (it == records.end())
        it = records.insert(password, PostOfficePassword::Hash(password, Iterations));
    return *it;
}

void Make(const QString& location, const QString& name, const QString& password, const QList<Entry>& entries,
          int version)
{
    PostOfficeStoreWriter writer(location);
    bool ok = writer.Create({version, name, PasswordRecord(password)}, true);
    // After a first failure ok stays false and the remaining calls are skipped, so ErrorString
    // still describes that failure.
    for (const Entry& entry : entries)
        ok = ok && writer.AddEntry(entry.type, entry.address);
    ok = ok && writer.Commit();
    if (!ok)
        qFatal("TestStores: %s", qPrintable(writer.ErrorString()));
}

QList<Entry> Users(int count, const QString& postOffice)
{
    QList<Entry> users;
    // Numbers start at 1: Users(2, "HQ") gives "User1 at HQ" and "User2 at HQ".
    for (int i = 1; i <= count; ++i)
        users.append({45, QStringLiteral("User%1 at %2").arg(i).arg(postOffice)});
    return users;
}

void MakeFile(const QString& path, qint64 size)
{
    // resize sets the length without the test writing any content.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("TestStores: cannot make %s", qPrintable(path));
}

}
