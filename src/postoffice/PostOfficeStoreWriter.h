#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include <QSaveFile>
#include <QString>

// Writes the directory file of a post office store. Nothing reaches the
// store until Commit(), which replaces the file in one step.
class PostOfficeStoreWriter {
public:
    explicit PostOfficeStoreWriter(const QString& location);

    // A new store with no entries; an existing store is only replaced with force.
    bool Create(const PostOfficeDirectoryFile::Header& header, bool force);
    // The existing store with its entries, to add to; with a password record
    // given, the store takes that password.
    bool Open(const QString& newPassword = QString());
    bool AddEntry(quint32 type, const QString& address);
    bool Commit();

    const PostOfficeDirectoryFile::Header& Header() const { return m_header; }
    QString ErrorString() const { return m_error; }
    QString FilePath() const;

private:
    bool Fail(const QString& error);
    bool Write(const QByteArray& bytes);

    QString m_location;
    PostOfficeDirectoryFile::Header m_header;
    QSaveFile m_file;
    QString m_error;
};
