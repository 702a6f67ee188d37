#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

// The post office library as the reader uses it: a session on one post
// office, its own directory listed in batches of at most 20 entry references,
// each entry read on its own or with its batch. Results are 16-bit codes; 0 is
// success.
class PostOfficeLibrary {
public:
    using Result = quint16;
    static constexpr int ListBatch = 20;
    using EntryRefs = std::array<quint64, ListBatch>;

    struct Entry {
        quint32 type = 0;
        // UTF-8 without control characters, in the library's storage: it
        // holds until the next call on the same directory.
        QByteArrayView address;
    };
    using Entries = std::array<Entry, ListBatch>;

    // Opening results the reader tells apart.
    static constexpr Result InsufficientMemory = 8;
    static constexpr Result WrongPassword = 11;
    static constexpr Result UnsupportedVersion = 26;

    virtual ~PostOfficeLibrary() = default;

    // 0 and a session handle; otherwise 8, 11, 26 or another code.
    virtual Result VimOpenPostOffice(const QString& location, const QString& name, const QString& password,
                                     quint32& session)
        = 0;
    // The directory "" is the post office's own.
    virtual Result VimOpenDirectory(quint32 session, const QString& directory, quint32& handle) = 0;
    // Writes at most count (at most 20) references from position on; count
    // then holds how many were written, and position has moved past them.
    // position is 0 before the first call.
    virtual Result VimListEntries(quint32 handle, quint64& position, EntryRefs& refs, quint16& count) = 0;
    // The same, but with the entries themselves as VimReadEntry gives them,
    // so that a listing needs no call per entry.
    virtual Result VimListEntries(quint32 handle, quint64& position, Entries& entries, quint16& count) = 0;
    virtual Result VimReadEntry(quint32 handle, quint64 ref, Entry& entry) = 0;
    virtual void VimClosePostOffice(quint32 session) = 0;
    // 0 and the default post office's location and name.
    virtual Result VimDefaultPostOffice(QString& location, QString& name) = 0;
};

// The library of the program: the post office store.
PostOfficeLibrary& ThePostOfficeLibrary();
