#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include <QByteArray>
#include <QByteArrayView>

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

    // The address holds until the buffer moves on: View() tells.
    PostOfficeDirectoryFile::Outcome ReadEntry(PostOfficeLibrary::Entry& entry);
    // Where the next read starts.
    qint64 Pos() const { return m_bufferStart + m_pos; }
    bool Seek(qint64 offset);
    // Keeps the lines read from here on in the buffer, up to MarkReach bytes,
    // so that a batch of entries can be viewed after it has been read.
    void Mark() { m_mark = m_pos; }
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
