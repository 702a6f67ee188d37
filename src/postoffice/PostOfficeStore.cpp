#include "postoffice/PostOfficeStore.h"

#include "postoffice/CPostOffice.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <initializer_list>

namespace {

bool IsPostOfficeType(quint32 type)
{
    return type == 273 || type == 274;
}

}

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
    auto file = std::make_unique<QFile>();
    QString error;
    if (!PostOfficeDirectoryFile::OpenRegular(*file, QDir(location).filePath(PostOfficeDirectoryFile::FileName), true,
                                              error))
        return NotAPostOffice;
    if (file->size() > PostOfficeDirectoryFile::MaxFileSize)
        return InsufficientMemory;

    PostOfficeDirectoryFile::Header header;
    switch (PostOfficeDirectoryFile::ReadHeader(*file, header)) {
    case PostOfficeDirectoryFile::Outcome::Ok: break;
    case PostOfficeDirectoryFile::Outcome::UnsupportedVersion: return UnsupportedVersion;
    default: return NotAPostOffice;
    }
    // The page's own rule, the case of A to Z only: a name that it counts as
    // another post office must not open this one.
    if (!CPostOffice::IsSameName(header.name, name) || !PostOfficePassword::IsWellFormed(header.password))
        return NotAPostOffice;
    if (!PostOfficePassword::Verify(password, header.password))
        return WrongPassword;

    session = m_nextHandle++;
    Session& opened = m_sessions[session];
    opened.location = location;
    opened.cleanLocation = QDir::cleanPath(location).toUtf8();
    opened.entriesStart = file->pos();
    opened.reader = std::make_unique<PostOfficeDirectoryReader>(*file);
    opened.file = std::move(file);
    return 0;
}

PostOfficeStore::Session* PostOfficeStore::FindInMap(quint32 handle)
{
    const auto it = m_sessions.find(handle);
    if (it == m_sessions.end())
        return nullptr;
    m_lastHandle = handle;
    m_last = &it->second;
    return m_last;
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
    if (!session)
        return ListingFailed;
    if (const Result result = List(*session, position, count, session->listed.data()))
        return result;
    session->batchSize = count;
    for (int i = 0; i < count; ++i)
        refs[i] = quint64(session->batch[i].readAt);
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimListEntries(quint32 handle, quint64& position, Entries& entries,
                                                          quint16& count)
{
    Session* session = Find(handle);
    if (!session)
        return ListingFailed;
    const qint64 bufferStart = session->reader->BufferStart();
    // Read straight into entries: the caller gets no references, so no entry
    // of this batch is read by one.
    if (const Result result = List(*session, position, count, entries.data()))
        return result;
    // The buffer seldom moves within a batch; when it has, the views are made afresh.
    if (session->reader->BufferStart() != bufferStart)
        return HandOut(*session, entries, count);
    const int listed = count;
    for (int i = 0; i < listed; ++i) {
        if (IsPostOfficeType(entries[i].type))
            Resolve(*session, entries[i], session->texts[i]);
    }
    return 0;
}

// The next batch into entries, with where each line and its address are
// into the session.
PostOfficeLibrary::Result PostOfficeStore::List(Session& session, quint64& position, quint16& count,
                                                Entry* entries)
{
    if (!session.directoryOpen)
        return ListingFailed;
    PostOfficeDirectoryReader& reader = *session.reader;
    const qint64 start = position == 0 ? session.entriesStart : qint64(position);
    // Listing goes on where the last call ended, so a seek is seldom needed.
    if (start != reader.Pos() && !reader.Seek(start))
        return ListingFailed;
    session.batchSize = 0;
    session.nextRead = 0;
    reader.Mark();
    int written = std::min<int>(count, ListBatch);
    // An entry line never starts at 0: the header comes first.
    const auto outcome = reader.ReadEntries(entries, session.batch.data(), written);
    if (outcome != PostOfficeDirectoryFile::Outcome::Ok && outcome != PostOfficeDirectoryFile::Outcome::End)
        return ListingFailed;
    count = quint16(written);
    position = quint64(reader.Pos());
    return 0;
}

// The count listed entries, their views made afresh from where the
// addresses are. An address the buffer let go is read again, which moves the
// buffer: every other one is copied out of it first.
PostOfficeLibrary::Result PostOfficeStore::HandOut(Session& session, Entries& entries, int count)
{
    bool held = true;
    for (int i = 0; i < count; ++i) {
        entries[i].address = session.reader->View(session.batch[i].addressAt, entries[i].address.size());
        held = held && !entries[i].address.isNull();
    }
    if (!held) {
        for (int i = 0; i < count; ++i) {
            if (!entries[i].address.isNull()) {
                session.texts[i] = entries[i].address.toByteArray();
                entries[i].address = session.texts[i];
            }
        }
        for (int i = 0; i < count; ++i) {
            if (entries[i].address.isNull()
                && ReadAgain(session, quint64(session.batch[i].readAt), entries[i], session.texts[i]))
                return ListingFailed;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (IsPostOfficeType(entries[i].type))
            Resolve(session, entries[i], session.texts[i]);
    }
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimReadEntry(quint32 handle, quint64 ref, Entry& entry)
{
    Session* session = Find(handle);
    if (!session || !session->directoryOpen)
        return ListingFailed;
    int index = session->nextRead;
    const auto isRef = [&](int i) { return quint64(session->batch[i].readAt) == ref; };
    if (index >= session->batchSize || !isRef(index)) {
        index = 0;
        while (index < session->batchSize && !isRef(index))
            ++index;
    }
    const QByteArrayView address = index < session->batchSize
        ? session->reader->View(session->batch[index].addressAt, session->listed[index].address.size())
        : QByteArrayView();
    if (address.isNull()) {
        if (const Result result = ReadAgain(*session, ref, entry, session->text))
            return result;
    } else {
        session->nextRead = index + 1;
        entry.type = session->listed[index].type;
        entry.address = address;
    }
    if (IsPostOfficeType(entry.type))
        Resolve(*session, entry, session->text);
    return 0;
}

// A reference from an earlier batch, or one whose line the buffer no longer
// holds: its line is read again into storage.
PostOfficeLibrary::Result PostOfficeStore::ReadAgain(Session& session, quint64 ref, Entry& entry, QByteArray& storage)
{
    PostOfficeDirectoryReader& reader = *session.reader;
    const qint64 resume = reader.Pos();
    Entry read;
    const bool ok = ref >= quint64(session.entriesStart) && reader.Seek(qint64(ref))
        && reader.ReadEntry(read) == PostOfficeDirectoryFile::Outcome::Ok;
    if (ok)
        storage = read.address.toByteArray();
    reader.Seek(resume);
    if (!ok)
        return ListingFailed;
    entry.type = read.type;
    entry.address = storage;
    return 0;
}

namespace {

// The next field of an address split at blanks, empty fields skipped; empty
// at the end. Here and below on plain bytes: one post office entry in a
// hundred comes here, and each call of the general view functions costs more
// than the bytes it looks at.
QByteArrayView NextField(QByteArrayView& rest)
{
    const char* start = rest.data();
    const char* end = start + rest.size();
    while (start < end && *start == ' ')
        ++start;
    const char* stop = start;
    while (stop < end && *stop != ' ')
        ++stop;
    rest = QByteArrayView(stop, end - stop);
    return QByteArrayView(start, stop - start);
}

bool BeginsWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), size_t(prefix.size())) == 0;
}

// The pieces appended in one step.
void Append(QByteArray& text, std::initializer_list<QByteArrayView> pieces)
{
    qsizetype at = text.size();
    qsizetype size = at;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    text.resize(size);
    char* data = text.data();
    for (const QByteArrayView piece : pieces) {
        if (!piece.isEmpty())
            std::memcpy(data + at, piece.data(), size_t(piece.size()));
        at += piece.size();
    }
}

// ResolveLocation for a location cleaned already and from the root, on
// bytes: as far as named is "./" and "../" steps, then plain names; the
// result is directory, "/" and relative. False for any other named, which
// the general way resolves.
bool ResolveQuickly(QByteArrayView location, QByteArrayView named, QByteArrayView& directory,
                    QByteArrayView& relative)
{
    if (!BeginsWith(location, "/") || BeginsWith(location, "//"))
        return false;
    qsizetype kept = location.size();
    for (;;) {
        if (BeginsWith(named, "./")) {
            named = named.sliced(2);
        } else if (BeginsWith(named, "../")) {
            if (kept <= 1)
                return false; // above the root
            do
                --kept;
            while (location[kept] != '/');
            named = named.sliced(3);
        } else {
            break;
        }
    }
    // Plain names only: none empty, none "." or "..".
    const char* name = named.data();
    const char* end = name + named.size();
    for (;;) {
        const char* slash = name;
        while (slash < end && *slash != '/')
            ++slash;
        const QByteArrayView plain(name, slash - name);
        if (plain.isEmpty() || plain == "." || plain == "..")
            return false;
        if (slash == end)
            break;
        name = slash + 1;
    }
    // The root alone is the one clean location with a slash at its end.
    directory = location.first(kept <= 1 ? 0 : kept);
    relative = named;
    return true;
}

}

// A post office entry whose location is relative: its fields joined by
// single blanks, the location taken from the store's directory.
void PostOfficeStore::Resolve(Session& session, Entry& entry, QByteArray& storage)
{
    QByteArrayView rest = entry.address;
    const QByteArrayView name = NextField(rest);
    const QByteArrayView second = NextField(rest);
    const QByteArrayView named = NextField(rest);
    if (!BeginsWith(named, "./") && !BeginsWith(named, "../"))
        return;
    // Made beside storage, which the address may be in; the two then change places.
    QByteArray& text = session.resolving;
    text.resize(0);
    text.reserve(entry.address.size() + session.cleanLocation.size() + 2);
    QByteArrayView directory, relative;
    if (ResolveQuickly(session.cleanLocation, named, directory, relative)) {
        Append(text, {name, " ", second, " ", directory, "/", relative});
    } else {
        Append(text, {name, " ", second, " "});
        text.append(ResolveLocation(session.location, QString::fromUtf8(named)).toUtf8());
    }
    for (QByteArrayView field = NextField(rest); !field.isEmpty(); field = NextField(rest))
        Append(text, {" ", field});
    storage.swap(text);
    entry.address = storage;
}

QString PostOfficeStore::ResolveLocation(const QString& location, const QString& named)
{
    return QDir::cleanPath(location + QLatin1Char('/') + named);
}

void PostOfficeStore::VimClosePostOffice(quint32 session)
{
    if (session == m_lastHandle)
        m_last = nullptr;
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
