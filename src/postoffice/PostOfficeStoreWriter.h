#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include <QByteArray>
#include <QString>

#include <csignal>

// Writes the directory file of a post office store. Nothing reaches the
// store until Commit(), which renames a new file of the same directory over
// it: a link in its place is replaced, never followed, and only a regular
// file is read or replaced. From reading the store to its rename the writer
// holds the store's directory locked, so that a second change waits and then
// builds on what the first one wrote. A signal that ends the program while
// the new file is written removes that file first.
class PostOfficeStoreWriter {
public:
    // Why the last call failed.
    enum class Failure { None, BadData, NoInput, CannotWrite };

    explicit PostOfficeStoreWriter(const QString& location);
    ~PostOfficeStoreWriter();
    PostOfficeStoreWriter(const PostOfficeStoreWriter&) = delete;
    PostOfficeStoreWriter& operator=(const PostOfficeStoreWriter&) = delete;

    // A new store with no entries; an existing store is only replaced with force.
    bool Create(const PostOfficeDirectoryFile::Header& header, bool force);
    // The existing store with its entries, to add to; with a password record
    // given, the store takes that password.
    bool Open(const QString& newPassword = QString());
    bool AddEntry(quint32 type, const QString& address);
    bool Commit();

    const PostOfficeDirectoryFile::Header& Header() const { return m_header; }
    QString ErrorString() const { return m_error; }
    Failure LastFailure() const { return m_failure; }
    QString FilePath() const;

private:
    bool Fail(Failure failure, const QString& error);
    bool FailWriting(int error);
    bool StartFile(int mode);
    bool Write(QByteArrayView bytes);
    bool Flush();
    void Discard();
    int LockStore();
    void GuardNewFile();
    void UnguardNewFile();

    QString m_location;
    PostOfficeDirectoryFile::Header m_header;
    int m_fd = -1; // the new file, until Commit()
    int m_lockFd = -1; // the store's directory, locked
    static constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction m_previous[std::size(EndingSignals)] {};
    bool m_guarded = false;
    QString m_newPath;
    QByteArray m_pending;
    QString m_error;
    Failure m_failure = Failure::None;
};
