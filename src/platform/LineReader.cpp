#include "platform/LineReader.h"

#include "platform/FileKind.h"

namespace {
constexpr qsizetype ChunkSize = 256 * 1024;
// A piece of 1,023 characters can end in a carriage return and line feed pair
// that reads as its line feed, so one look reaches one byte further.
constexpr qsizetype Window = LineReader::MaxPiece + 1;
}

bool LineReader::Open(const QString& path)
{
    Close();
    if (KindOf(path) != FileKind::Regular)
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_buffer.resize(ChunkSize);
    m_atEnd = false;
    return true;
}

void LineReader::Close()
{
    m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_end = 0;
    m_atEnd = true;
    LookAhead();
}

void LineReader::SkipByteOrderMark()
{
    while (m_end - m_pos < 3 && Fill()) {
    }
    if (m_end - m_pos >= 3 && std::memcmp(m_buffer.constData() + m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
    LookAhead();
}

// Starts the line ends ahead afresh at m_pos: after a line of the slow way, or a move of the buffer.
void LineReader::LookAhead()
{
    m_block = m_pos;
    m_feeds = m_end - m_pos >= BlockBytes ? BlockMask(m_buffer.constData() + m_pos, '\n') : 0;
}

// Moves what is left to the front and reads more behind it; false when nothing more came.
bool LineReader::Fill()
{
    if (m_atEnd)
        return false;
    char* data = m_buffer.data();
    std::memmove(data, data + m_pos, size_t(m_end - m_pos));
    m_end -= m_pos;
    m_pos = 0;
    const qint64 got = m_file.read(data + m_end, m_buffer.size() - m_end);
    if (got <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += got;
    return true;
}

bool LineReader::ReadLineSlowly(QByteArrayView& line)
{
    while (m_end - m_pos < Window && Fill()) {
    }
    const qsizetype available = m_end - m_pos;
    if (available == 0)
        return false;
    char* start = m_buffer.data() + m_pos;
    const auto* feed = static_cast<char*>(std::memchr(start, '\n', size_t(std::min(available, Window))));
    qsizetype length = 0;
    if (!feed) {
        // No line end in reach: a piece of the longest length, or the last line of the file.
        length = std::min(available, MaxPiece);
        m_pos += length;
    } else if (feed > start && feed[-1] == '\r') {
        // The pair reads as a line feed where the carriage return stands.
        length = feed - start;
        start[length - 1] = '\n';
        m_pos += length + 1;
    } else if (feed - start < MaxPiece) {
        length = feed - start + 1;
        m_pos += length;
    } else {
        // The line feed is the 1,024th character: it starts the next piece.
        length = MaxPiece;
        m_pos += length;
    }
    line = QByteArrayView(start, length);
    LookAhead();
    return true;
}

bool LineReader::ReadLine(QByteArray& line)
{
    QByteArrayView view;
    if (!ReadLine(view))
        return false;
    line = view.toByteArray();
    return true;
}
