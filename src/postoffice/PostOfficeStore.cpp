#include "postoffice/PostOfficeStore.h"

#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsPostOfficeType(quint32 type)
{
    return type == 273 || type == 274;
}

}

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
    if (header.name.compare(name, Qt::CaseInsensitive) != 0 || !PostOfficePassword::IsWellFormed(header.password))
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
    if (const Result result = List(*session, position, count, nullptr))
        return result;
    for (int i = 0; i < count; ++i)
        refs[i] = session->batch[i].ref;
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimListEntries(quint32 handle, quint64& position, Entries& entries,
                                                          quint16& count)
{
    Session* session = Find(handle);
    if (!session)
        return ListingFailed;
    const qint64 bufferStart = session->reader->BufferStart();
    if (const Result result = List(*session, position, count, &entries))
        return result;
    // The buffer seldom moves within a batch; when it has, the views are made afresh.
    if (session->reader->BufferStart() != bufferStart)
        return HandOut(*session, entries);
    for (int i = 0; i < count; ++i) {
        if (IsPostOfficeType(entries[i].type))
            Resolve(*session, entries[i], session->texts[i]);
    }
    return 0;
}

// The next batch into the session, with where each line and its address
// are, and into entries as it is read.
PostOfficeLibrary::Result PostOfficeStore::List(Session& session, quint64& position, quint16& count, Entries* entries)
{
    if (!session.directoryOpen)
        return ListingFailed;
    PostOfficeDirectoryReader& reader = *session.reader;
    const qint64 start = position == 0 ? session.entriesStart : qint64(position);
    // Listing goes on where the last call ended, so a seek is seldom needed.
    if (start != reader.Pos() && !reader.Seek(start))
        return ListingFailed;
    const int wanted = std::min<int>(count, ListBatch);
    session.batchSize = 0;
    session.nextRead = 0;
    reader.Mark();
    int written = 0;
    Entry entry;
    while (written < wanted) {
        const qint64 at = reader.Pos();
        const auto outcome = reader.ReadEntry(entry);
        if (outcome == PostOfficeDirectoryFile::Outcome::End)
            break;
        if (outcome != PostOfficeDirectoryFile::Outcome::Ok)
            return ListingFailed;
        // An entry line never starts at 0: the header comes first.
        session.batch[written] = {quint64(at), entry.type, reader.OffsetOf(entry.address.data()), entry.address.size()};
        if (entries)
            (*entries)[written] = entry;
        ++written;
    }
    session.batchSize = written;
    count = quint16(written);
    position = quint64(reader.Pos());
    return 0;
}

// The listed batch as entries, from where the addresses are. An address the
// buffer let go is read again, which moves the buffer: every other one is
// copied out of it first.
PostOfficeLibrary::Result PostOfficeStore::HandOut(Session& session, Entries& entries)
{
    bool held = true;
    for (int i = 0; i < session.batchSize; ++i) {
        const Listed& listed = session.batch[i];
        entries[i] = {listed.type, session.reader->View(listed.addressAt, listed.addressSize)};
        held = held && !entries[i].address.isNull();
    }
    if (!held) {
        for (int i = 0; i < session.batchSize; ++i) {
            if (!entries[i].address.isNull()) {
                session.texts[i] = entries[i].address.toByteArray();
                entries[i].address = session.texts[i];
            }
        }
        for (int i = 0; i < session.batchSize; ++i) {
            if (entries[i].address.isNull() && ReadAgain(session, session.batch[i].ref, entries[i], session.texts[i]))
                return ListingFailed;
        }
    }
    for (int i = 0; i < session.batchSize; ++i) {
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
    if (index >= session->batchSize || session->batch[index].ref != ref) {
        index = 0;
        while (index < session->batchSize && session->batch[index].ref != ref)
            ++index;
    }
    const QByteArrayView address = index < session->batchSize
        ? session->reader->View(session->batch[index].addressAt, session->batch[index].addressSize)
        : QByteArrayView();
    if (address.isNull()) {
        if (const Result result = ReadAgain(*session, ref, entry, session->text))
            return result;
    } else {
        session->nextRead = index + 1;
        entry.type = session->batch[index].type;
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

// The next field of an address split at blanks, empty fields skipped; empty at the end.
QByteArrayView NextField(QByteArrayView& rest)
{
    while (rest.startsWith(' '))
        rest = rest.sliced(1);
    const qsizetype blank = rest.indexOf(' ');
    const QByteArrayView field = rest.first(blank < 0 ? rest.size() : blank);
    rest = rest.sliced(field.size());
    return field;
}

// ResolveLocation for a location cleaned already and from the root, on
// bytes: as far as named is "./" and "../" steps, then plain names. False
// for any other named, which the general way resolves.
bool ResolveQuickly(QByteArrayView location, QByteArrayView named, QByteArray& resolved)
{
    if (!location.startsWith('/') || location.startsWith("//"))
        return false;
    qsizetype kept = location.size();
    for (;;) {
        if (named.startsWith("./")) {
            named = named.sliced(2);
        } else if (named.startsWith("../")) {
            if (kept <= 1)
                return false; // above the root
            kept = location.first(kept).lastIndexOf('/');
            named = named.sliced(3);
        } else {
            break;
        }
    }
    for (QByteArrayView rest = named;;) {
        const qsizetype slash = rest.indexOf('/');
        const QByteArrayView name = rest.first(slash < 0 ? rest.size() : slash);
        if (name.isEmpty() || name == "." || name == "..")
            return false;
        if (slash < 0)
            break;
        rest = rest.sliced(slash + 1);
    }
    // The root alone is the one clean location with a slash at its end.
    resolved.append(location.first(kept <= 1 ? 0 : kept)).append('/').append(named);
    return true;
}

}

// A post office entry whose location is relative: its fields joined by
// single blanks, the location taken from the store's directory.
void PostOfficeStore::Resolve(const Session& session, Entry& entry, QByteArray& storage)
{
    QByteArrayView rest = entry.address;
    const QByteArrayView name = NextField(rest);
    const QByteArrayView second = NextField(rest);
    const QByteArrayView named = NextField(rest);
    if (!named.startsWith("./") && !named.startsWith("../"))
        return;
    QByteArray text;
    text.reserve(entry.address.size() + session.cleanLocation.size() + 2);
    text.append(name).append(' ').append(second).append(' ');
    if (!ResolveQuickly(session.cleanLocation, named, text))
        text.append(ResolveLocation(session.location, QString::fromUtf8(named)).toUtf8());
    for (QByteArrayView field = NextField(rest); !field.isEmpty(); field = NextField(rest))
        text.append(' ').append(field);
    storage = std::move(text);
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
    if (defaultLocation.isEmpty() && defaultName.isEmpty())
        return NotAPostOffice;
    location = defaultLocation;
    name = defaultName;
    return 0;
}
