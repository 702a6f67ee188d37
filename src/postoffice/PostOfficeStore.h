#pragma once

#include "postoffice/PostOfficeDirectoryReader.h"
#include "postoffice/PostOfficeLibrary.h"

#include <QFile>
#include <QString>

#include <map>
#include <memory>

// The post office library over post office stores: a post office is a
// directory holding its files and one directory file (PostOfficeDirectoryFile).
// The directory file is read as the listing goes, so memory stays the same
// for any size of directory. The default post office comes from the profile.
class PostOfficeStore final : public PostOfficeLibrary {
public:
    // Opening failures other than the three the reader tells apart.
    static constexpr Result NotAPostOffice = 1;
    // Listing failures: a malformed entry, an unknown handle or directory.
    static constexpr Result ListingFailed = 2;

    Result VimOpenPostOffice(const QString& location, const QString& name, const QString& password,
                             quint32& session) override;
    Result VimOpenDirectory(quint32 session, const QString& directory, quint32& handle) override;
    Result VimListEntries(quint32 handle, quint64& position, EntryRefs& refs, quint16& count) override;
    Result VimListEntries(quint32 handle, quint64& position, Entries& entries, quint16& count) override;
    Result VimReadEntry(quint32 handle, quint64 ref, Entry& entry) override;
    void VimClosePostOffice(quint32 session) override;
    Result VimDefaultPostOffice(QString& location, QString& name) override;

    // A post office location named by an entry of the store at location:
    // "./" and "../" are taken from the store's own directory.
    static QString ResolveLocation(const QString& location, const QString& named);

private:
    struct Session {
        QString location;
        QByteArray cleanLocation; // cleaned, in UTF-8, for resolving the locations of entries
        std::unique_ptr<QFile> file;
        std::unique_ptr<PostOfficeDirectoryReader> reader;
        qint64 entriesStart = 0;
        bool directoryOpen = false;
        // The last listed batch: where its entries are, and those of a
        // listing of references, whose addresses the reader's buffer still
        // holds as a rule, so that reading an entry needs neither a seek nor
        // a copy. A listing of entries leaves no batch for references.
        std::array<PostOfficeDirectoryReader::Located, ListBatch> batch {};
        Entries listed {};
        int batchSize = 0;
        int nextRead = 0; // entries are mostly read in the order listed
        // An address read again or with its location resolved, which an entry then points to.
        QByteArray text;
        std::array<QByteArray, ListBatch> texts; // the same for the entries handed out with their batch
        QByteArray resolving; // where a resolved address is made, its room kept from one to the next
    };
    // Every call names its handle: the last one found is tried first.
    Session* Find(quint32 handle)
    {
        return m_last && handle == m_lastHandle ? m_last : FindInMap(handle);
    }
    Session* FindInMap(quint32 handle);
    static Result List(Session& session, quint64& position, quint16& count, Entry* entries);
    static Result HandOut(Session& session, Entries& entries, int count);
    static Result ReadAgain(Session& session, quint64 ref, Entry& entry, QByteArray& storage);
    static void Resolve(Session& session, Entry& entry, QByteArray& storage);

    std::map<quint32, Session> m_sessions;
    quint32 m_lastHandle = 0;
    Session* m_last = nullptr;
    quint32 m_nextHandle = 1;
};
