#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include "platform/LineReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <bit>

class QIODevice;

// The entry lines of a directory file, read through a buffer of its own with
// one memchr per line: the same lines and outcomes as
// PostOfficeDirectoryFile::ReadEntry, at a fraction of the cost. An entry's
// address is a view into the buffer, never a copy. Offsets are the device's,
// so a listing can name an entry by where its line starts.
class PostOfficeDirectoryReader {
public:
    // Lines from a mark on stay in the buffer as far as this reaches.
    static constexpr qsizetype MarkReach = PostOfficeLibrary::ListBatch * (PostOfficeDirectoryFile::MaxLineBytes + 1);

    // Reads on from where the device stands; from then on only the reader moves it.
    explicit PostOfficeDirectoryReader(QIODevice& file);

    // The address holds until the buffer moves on: View() tells. Inline, as
    // it runs for every line.
    PostOfficeDirectoryFile::Outcome ReadEntry(PostOfficeLibrary::Entry& entry)
    {
        QByteArrayView line;
        for (;;) {
            if (!NextLineQuickly(line)) {
                if (const auto outcome = NextLineSlowly(line); outcome != PostOfficeDirectoryFile::Outcome::Ok)
                    return outcome;
            }
            // Blanks at the ends are rare: the general trim runs only for them.
            if (!line.isEmpty() && (IsSpace(line.front()) || IsSpace(line.back())))
                line = line.trimmed();
            if (!line.isEmpty() && !line.startsWith('#'))
                return PostOfficeDirectoryFile::ParseEntry(line, entry);
        }
    }
    // Where the next read starts.
    qint64 Pos() const { return m_bufferStart + m_pos; }
    bool Seek(qint64 offset);
    // Keeps the lines read from here on in the buffer, up to MarkReach bytes,
    // so that a batch of entries can be viewed after it has been read; until
    // the next mark or seek.
    void Mark() { m_mark = m_pos; }
    // The device offset of the buffer's first byte: the views from ReadEntry
    // hold while it stays the same.
    qint64 BufferStart() const { return m_bufferStart; }
    // The device offset of a byte of a view from ReadEntry.
    qint64 OffsetOf(const char* byte) const { return m_bufferStart + (byte - m_buffer.constData()); }
    // The bytes at a device offset while the buffer holds them; a null view once it does not.
    QByteArrayView View(qint64 offset, qsizetype size) const
    {
        const qint64 at = offset - m_bufferStart;
        if (at < 0 || at + size > m_end)
            return QByteArrayView();
        return QByteArrayView(m_buffer.constData() + at, size);
    }

private:
    // What QByteArrayView::trimmed() takes away.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Most lines are short: their ends are found 64 bytes at a time ahead of
    // them rather than by one search each, while a line's longest length
    // reaches and the buffer holds 64 bytes more. False when this cannot tell.
    bool NextLineQuickly(QByteArrayView& line)
    {
        constexpr qsizetype Block = LineReader::BlockBytes;
        while (!m_feeds && m_block + Block < m_pos + PostOfficeDirectoryFile::MaxLineBytes
               && m_block + 2 * Block <= m_end) {
            m_block += Block;
            m_feeds = LineReader::BlockMask(m_buffer.constData() + m_block, '\n');
        }
        if (!m_feeds)
            return false;
        const qsizetype length = m_block + std::countr_zero(m_feeds) - m_pos;
        if (length >= PostOfficeDirectoryFile::MaxLineBytes)
            return false;
        m_feeds &= m_feeds - 1;
        line = QByteArrayView(m_buffer.constData() + m_pos, length);
        m_pos += length + 1;
        return true;
    }
    // The next line, its line end removed, with a memchr of its own: Ok, End or Malformed (too long).
    PostOfficeDirectoryFile::Outcome NextLineSlowly(QByteArrayView& line);
    bool Fill();
    void LookAhead();

    QIODevice& m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // the device offset of m_buffer's first byte
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_mark = -1; // where the kept lines start, or -1
    bool m_atEnd = false;
    // The next line ends at m_pos or later in the 64 bytes at m_block, one
    // bit each; none lie between m_pos and m_block. Zero can also mean that
    // no 64 bytes were left to look at.
    qsizetype m_block = 0;
    quint64 m_feeds = 0;
};
