#include "postoffice/PostOfficeStore.h"

#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficePassword.h"
#include "settings/SizerProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// The entry is copied into the caller's: its text keeps its own storage, so
// a read of one entry after another allocates nothing.
void CopyEntry(const PostOfficeLibrary::Entry& from, PostOfficeLibrary::Entry& to)
{
    to.type = from.type;
    to.address.resize(from.address.size());
    std::memcpy(to.address.data(), from.address.constData(), size_t(from.address.size()) * sizeof(QChar));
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
    opened.entriesStart = file->pos();
    opened.reader = std::make_unique<PostOfficeDirectoryReader>(*file);
    opened.file = std::move(file);
    return 0;
}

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
    PostOfficeDirectoryReader& reader = *session->reader;
    const qint64 start = position == 0 ? session->entriesStart : qint64(position);
    // Listing goes on where the last call ended, so a seek is seldom needed.
    if (start != reader.Pos() && !reader.Seek(start))
        return ListingFailed;
    const int wanted = std::min<int>(count, ListBatch);
    session->batchSize = 0;
    int written = 0;
    while (written < wanted) {
        const qint64 at = reader.Pos();
        const auto outcome = reader.ReadEntry(session->entries[written]);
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
    position = quint64(reader.Pos());
    return 0;
}

PostOfficeLibrary::Result PostOfficeStore::VimReadEntry(quint32 handle, quint64 ref, Entry& entry)
{
    Session* session = Find(handle);
    if (!session || !session->directoryOpen)
        return ListingFailed;
    for (int i = 0; i < session->batchSize; ++i) {
        if (session->refs[i] == ref) {
            CopyEntry(session->entries[i], entry);
            Resolve(*session, entry);
            return 0;
        }
    }
    // A reference from an earlier batch: read its line again.
    PostOfficeDirectoryReader& reader = *session->reader;
    const qint64 resume = reader.Pos();
    Entry read;
    const bool ok = ref >= quint64(session->entriesStart) && reader.Seek(qint64(ref))
        && reader.ReadEntry(read) == PostOfficeDirectoryFile::Outcome::Ok;
    reader.Seek(resume);
    if (!ok)
        return ListingFailed;
    CopyEntry(read, entry);
    Resolve(*session, entry);
    return 0;
}

void PostOfficeStore::Resolve(const Session& session, Entry& entry)
{
    if (entry.type != 273 && entry.type != 274)
        return;
    QStringList fields = entry.address.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 3 || !(fields[2].startsWith(QLatin1String("./")) || fields[2].startsWith(QLatin1String("../"))))
        return;
    fields[2] = ResolveLocation(session.location, fields[2]);
    entry.address = fields.join(QLatin1Char(' '));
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
    if (defaultLocation.isEmpty() && defaultName.isEmpty())
        return NotAPostOffice;
    location = defaultLocation;
    name = defaultName;
    return 0;
}
