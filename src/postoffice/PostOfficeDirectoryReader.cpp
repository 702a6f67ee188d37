#include "postoffice/PostOfficeDirectoryReader.h"

#include <QIODevice>

#include <cstring>

namespace {
// Room to read on beside what a mark keeps; twice as much was no faster.
constexpr qsizetype ChunkSize = 64 * 1024;
// A line is judged on its first MaxLineBytes bytes and the one after them.
constexpr qsizetype Window = PostOfficeDirectoryFile::MaxLineBytes + 1;
}

PostOfficeDirectoryReader::PostOfficeDirectoryReader(QIODevice& file)
    : m_file(file)
    , m_buffer(ChunkSize, Qt::Uninitialized)
    , m_bufferStart(file.pos())
{
}

bool PostOfficeDirectoryReader::Seek(qint64 offset)
{
    if (offset >= m_bufferStart && offset <= m_bufferStart + m_end) {
        m_at.pos = qsizetype(offset - m_bufferStart);
        // A mark holds only for reading straight on from it.
        m_mark = -1;
        LookAhead();
        return true;
    }
    if (!m_file.seek(offset))
        return false;
    m_bufferStart = offset;
    m_at.pos = m_end = 0;
    m_mark = -1;
    m_atEnd = false;
    LookAhead();
    return true;
}

// Starts the stops ahead afresh at m_at.pos.
void PostOfficeDirectoryReader::LookAhead()
{
    m_at.block = m_at.pos;
    m_at.stops = m_end - m_at.pos >= Block ? StopMask(m_buffer.constData() + m_at.pos) : 0;
}

// Moves what is left to the front and reads more behind it; false when nothing more came.
bool PostOfficeDirectoryReader::Fill()
{
    if (m_atEnd)
        return false;
    // A mark further back than its reach is given up: the views it kept are
    // read again where they are needed.
    const qsizetype keep = m_mark >= 0 && m_at.pos - m_mark <= MarkReach ? m_mark : m_at.pos;
    m_mark = keep == m_mark ? 0 : -1;
    char* data = m_buffer.data();
    std::memmove(data, data + keep, size_t(m_end - keep));
    m_bufferStart += keep;
    m_end -= keep;
    m_at.pos -= keep;
    const qint64 got = m_file.read(data + m_end, m_buffer.size() - m_end);
    if (got > 0)
        m_end += got;
    else
        m_atEnd = true;
    LookAhead();
    return got > 0;
}

PostOfficeDirectoryFile::Outcome PostOfficeDirectoryReader::ReadEntries(PostOfficeLibrary::Entry* entries,
                                                                        Located* located, int& count)
{
    // The buffer stays where it is while lines are plain; only the slow way moves it.
    const char* data = m_buffer.constData();
    qint64 bufferStart = m_bufferStart;
    qsizetype end = m_end;
    Cursor at = m_at;
    int done = 0;
    auto outcome = PostOfficeDirectoryFile::Outcome::Ok;
    const int wanted = count;
    for (; done < wanted; ++done) {
        PostOfficeLibrary::Entry& entry = entries[done];
        located[done].readAt = bufferStart + at.pos;
        if (!ReadPlainEntry(data, end, at, entry)) {
            m_at = at;
            if (outcome = ReadEntrySlowly(entry); outcome != PostOfficeDirectoryFile::Outcome::Ok)
                break;
            at = m_at;
            bufferStart = m_bufferStart;
            end = m_end;
        }
        located[done].addressAt = bufferStart + (entry.address.data() - data);
    }
    if (outcome == PostOfficeDirectoryFile::Outcome::Ok)
        m_at = at;
    count = done;
    return outcome;
}

// A line that is not plain, or one near the buffer's end: after a fill
// the next one is likely plain again.
PostOfficeDirectoryFile::Outcome PostOfficeDirectoryReader::ReadEntrySlowly(PostOfficeLibrary::Entry& entry)
{
    if (m_end - m_at.pos < Window && Fill() && ReadPlainEntry(m_buffer.constData(), m_end, m_at, entry))
        return PostOfficeDirectoryFile::Outcome::Ok;
    for (;;) {
        QByteArrayView line;
        if (const auto outcome = NextLineSlowly(line); outcome != PostOfficeDirectoryFile::Outcome::Ok)
            return outcome;
        // Blanks at the ends are rare: the general trim runs only for them.
        if (!line.isEmpty() && (IsSpace(line.front()) || IsSpace(line.back())))
            line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            return PostOfficeDirectoryFile::ParseEntry(line, entry);
        if (ReadPlainEntry(m_buffer.constData(), m_end, m_at, entry))
            return PostOfficeDirectoryFile::Outcome::Ok;
    }
}

PostOfficeDirectoryFile::Outcome PostOfficeDirectoryReader::NextLineSlowly(QByteArrayView& line)
{
    while (m_end - m_at.pos < Window && Fill()) {
    }
    const qsizetype available = m_end - m_at.pos;
    if (available == 0)
        return PostOfficeDirectoryFile::Outcome::End;
    const char* start = m_buffer.constData() + m_at.pos;
    const qsizetype reach = std::min(available, PostOfficeDirectoryFile::MaxLineBytes);
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', size_t(reach)));
    qsizetype length = 0;
    if (feed) {
        length = feed - start;
        m_at.pos += length + 1;
    } else if (available > reach) {
        return PostOfficeDirectoryFile::Outcome::Malformed; // too long
    } else {
        length = available; // the last line, without a line end
        m_at.pos += length;
    }
    LookAhead();
    line = QByteArrayView(start, length);
    return PostOfficeDirectoryFile::Outcome::Ok;
}
