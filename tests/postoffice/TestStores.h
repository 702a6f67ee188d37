#pragma once

#include <QList>
#include <QString>

// Builds post office stores for tests with the store writer the tool uses.
// The password's hash is made once per password and run, with few
// iterations: the store names its count, and these tests are not about the
// hash's cost.
namespace TestStores {

constexpr int Iterations = 16;

struct Entry {
    quint32 type;
    QString address;
};

QString PasswordRecord(const QString& password);
// A store at location (made when missing) with these entries.
void Make(const QString& location, const QString& name, const QString& password, const QList<Entry>& entries,
          int version = 1);
// count user entries named User1, User2, ...
QList<Entry> Users(int count, const QString& postOffice);
// A file of exactly size bytes.
void MakeFile(const QString& path, qint64 size);

}
