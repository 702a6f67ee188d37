/*
 * Serves post offices from directory files on disk through numbered sessions. Opening checks the
 * file's size, header, name and password in that order, then keeps the file open together with the
 * offset of its first entry. Listing reads up to 20 entry lines, hands out their byte offsets as
 * references and caches the entries in the session, so reading one just listed needs no file
 * access. A session's directory must be opened before it is listed or read, and closing the
 * session drops its file and cache.
 */
#include "postoffice/PostOfficeStore.h"

#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// Built on the first call and then shared, so its callers see one set of sessions and handles.
PostOfficeLibrary& ThePostOfficeLibrary()
{
    static PostOfficeStore store;
    return store;
}

PostOfficeLibrary::Result PostOfficeStore::VimOpenPostOffice(const QString& location, const QString& name,
                                                             const QString& password, quint32& session)
{
    if (location.isEmpty() || !QFileInfo(location).isDir())
        return NotAPostOffice;
    auto file = std::make_unique<QFile>(QDir(location).filePath(PostOfficeDirectoryFile::FileName));
    if (!file->open(QIODevice::ReadOnly))
        return NotAPostOffice;
    if (file->size() > PostOfficeDirectoryFile::MaxFileSize)
        return InsufficientMemory;

    PostOfficeDirectoryFile::Header header;
    switch (PostOfficeDirectoryFile::ReadHeader(*file, header)) {
    case PostOfficeDirectoryFile::Outcome::Ok: break;
    case PostOfficeDirectoryFile::Outcome::UnsupportedVersion: return UnsupportedVersion;
    default: return NotAPostOffice;
    }
    // The record's form is checked here because Verify returns false for a malformed record too;
    // after this test its false can only mean a wrong password.
    if (header.name.compare(name, Qt::CaseInsensitive) != 0 || !PostOfficePassword::IsWellFormed(header.password))
        return NotAPostOffice;
    if (!PostOfficePassword::Verify(password, header.password))
        return WrongPassword;

    // Handles count up from 1, so closing a session does not free its number for the next one.
    session = m_nextHandle++;
    Session& opened = m_sessions[session];
    opened.location = location;
    // Must come before the move below, which empties file. Listing from position 0 starts at this
    // offset.
    opened.entriesStart = file->pos();
    opened.file = std::move(file);
    return 0;
}

// Null for an unknown or closed handle. The pointer stays good while other sessions come and go,
// since map elements do not move.
PostOfficeStore::Session* PostOfficeStore::Find(quint32 handle)
{
    const auto it = m_sessions.find(handle);
    return it == m_sessions.end() ? nullptr : &it->second;
}

PostOfficeLibrary::Result PostOfficeStore::VimOpenDirectory(quint32 session, const QString& directory,
                                                            quint32& handle)
{
    Session* opened = Find(session);
    if (!opened || !directory.isEmpty())
        return ListingFailed;
    // The directory handle is the session's own number, so closing the session ends both.
    opened->directoryOpen = true;
    handle = session;
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimListEntries(quint32 handle, quint64& position, EntryRefs& refs,
                                                          quint16& count)
{
    Session* session = Find(handle);
    if (!session || !session->directoryOpen)
        return ListingFailed;
    // Position 0 stands for the first entry; another value is the offset an earlier call left
    // behind.
    const qint64 start = position == 0 ? session->entriesStart : qint64(position);
    // Listing goes on where the last call ended, so a seek is seldom needed.
    if (start != session->file->pos() && !session->file->seek(start))
        return ListingFailed;
    const int wanted = std::min<int>(count, ListBatch);
    // The loop overwrites the cached batch, so it counts as empty until the loop is through; after
    // a failure no half-replaced entry can be found.
    session->batchSize = 0;
    int written = 0;
    while (written < wanted) {
        const qint64 at = session->file->pos();
        Entry& entry = session->entries[written];
        const auto outcome = PostOfficeDirectoryFile::ReadEntry(*session->file, entry);
        // The end is not a failure: 45 entries come as batches of 20, 20 and 5, and a further call
        // gives a count of 0.
        if (outcome == PostOfficeDirectoryFile::Outcome::End)
            break;
        if (outcome != PostOfficeDirectoryFile::Outcome::Ok)
            return ListingFailed;
        // An entry line never starts at 0: the header comes first.
        refs[written] = session->refs[written] = quint64(at);
        ++written;
    }
    session->batchSize = written;
    count = quint16(written);
    position = quint64(session->file->pos());
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimReadEntry(quint32 handle, quint64 ref, Entry& entry)
{
    Session* session = Find(handle);
    if (!session || !session->directoryOpen)
        return ListingFailed;
    for (int i = 0; i < session->batchSize; ++i) {
        if (session->refs[i] == ref) {
            entry = Resolved(*session, session->entries[i]);
            return 0;
        }
    }
    // A reference from an earlier batch: read its line again.
    const qint64 resume = session->file->pos();
    Entry read;
    // An offset before the first entry would lie in the header, so it is refused before the seek.
    const bool ok = ref >= quint64(session->entriesStart) && session->file->seek(qint64(ref))
        && PostOfficeDirectoryFile::ReadEntry(*session->file, read) == PostOfficeDirectoryFile::Outcome::Ok;
    // Put back even after a failure, so the next listing finds the file where the last batch
    // ended.
    session->file->seek(resume);
    if (!ok)
        return ListingFailed;
    entry = Resolved(*session, read);
    return 0;
}

// Makes a relative location in a post office entry usable outside its store. For a store at
// /po/main, "EAST at ../east" splits into three fields, and the third becomes /po/east. Entries of
// other types, or without such a third field, come back unchanged.
PostOfficeLibrary::Entry PostOfficeStore::Resolved(const Session& session, const Entry& entry) const
{
    if (entry.type != 273 && entry.type != 274)
        return entry;
    QStringList fields = entry.address.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 3 || !(fields[2].startsWith(QLatin1String("./")) || fields[2].startsWith(QLatin1String("../"))))
        return entry;
    fields[2] = ResolveLocation(session.location, fields[2]);
    return {entry.type, fields.join(QLatin1Char(' '))};
}

QString PostOfficeStore::ResolveLocation(const QString& location, const QString& named)
{
    return QDir::cleanPath(location + QLatin1Char('/') + named);
}

void PostOfficeStore::VimClosePostOffice(quint32 session)
{
    m_sessions.erase(session);
}

PostOfficeLibrary::Result PostOfficeStore::VimDefaultPostOffice(QString& location, QString& name)
{
    const CPrivateProfile profile = SizerProfile::Open();
    const QString defaultLocation = profile.GetString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeLocationKey);
    const QString defaultName = profile.GetString(SizerProfile::PostOfficeSection, SizerProfile::PostOfficeNameKey);
    // One of the two is enough for success; if both are empty, the caller's strings stay
    // untouched.
    if (defaultLocation.isEmpty() && defaultName.isEmpty())
        return NotAPostOffice;
    location = defaultLocation;
    name = defaultName;
    return 0;
}
