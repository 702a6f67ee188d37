#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class QIODevice;

// The entry lines of a directory file, read through a buffer of its own:
// the same lines and outcomes as PostOfficeDirectoryFile::ReadEntry, at a
// fraction of the cost. A plain entry line is taken in one pass over its
// bytes; any other line is found with a memchr and parsed in full. An
// entry's address is a view into the buffer, never a copy. Offsets are the
// device's, so a listing can name an entry by where its line starts.
class PostOfficeDirectoryReader {
public:
    // Lines from a mark on stay in the buffer as far as this reaches.
    static constexpr qsizetype MarkReach = PostOfficeLibrary::ListBatch * (PostOfficeDirectoryFile::MaxLineBytes + 1);

    // The device offsets that find an entry of a batch again: where its read
    // started, so that a seek there reads it once more, and where its address is.
    struct Located {
        qint64 readAt = 0;
        qint64 addressAt = 0;
    };

    // Reads on from where the device stands; from then on only the reader moves it.
    explicit PostOfficeDirectoryReader(QIODevice& file);

    // The address holds until the buffer moves on: View() tells.
    PostOfficeDirectoryFile::Outcome ReadEntry(PostOfficeLibrary::Entry& entry)
    {
        Located located;
        int count = 1;
        return ReadEntries(&entry, &located, count);
    }
    // Up to count entries as ReadEntry reads them one after the other, each
    // with where it is: Ok when all were read, otherwise what ended them;
    // count then holds how many were. A mark keeps the addresses of a batch in view.
    PostOfficeDirectoryFile::Outcome ReadEntries(PostOfficeLibrary::Entry* entries, Located* located, int& count);
    // Where the next read starts.
    qint64 Pos() const { return m_bufferStart + m_at.pos; }
    bool Seek(qint64 offset);
    // Keeps the lines read from here on in the buffer, up to MarkReach bytes,
    // so that a batch of entries can be viewed after it has been read; until
    // the next mark or seek.
    void Mark() { m_mark = m_at.pos; }
    // The device offset of the buffer's first byte: the views from ReadEntry
    // hold while it stays the same.
    qint64 BufferStart() const { return m_bufferStart; }
    // The bytes at a device offset while the buffer holds them; a null view once it does not.
    QByteArrayView View(qint64 offset, qsizetype size) const
    {
        const qint64 at = offset - m_bufferStart;
        if (at < 0 || at + size > m_end)
            return QByteArrayView();
        return QByteArrayView(m_buffer.constData() + at, size);
    }

private:
    static constexpr qsizetype Block = 64;

    // Where the reading stands in the buffer. A batch keeps it in a local
    // copy, so that each line does not wait for the one before to be stored
    // and loaded again.
    struct Cursor {
        qsizetype pos = 0;
        // The stops at pos or later in the 64 bytes at block, one bit each;
        // none lie between pos and block. Zero can also mean that no 64
        // bytes were left to look at.
        qsizetype block = 0;
        quint64 stops = 0;
    };

    // What QByteArrayView::trimmed() takes away.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Bit b set when byte b of the 64 bytes at block stops a plain line: a
    // control character, DEL or a byte of a multibyte character.
    static quint64 StopMask(const char* block)
    {
        quint64 mask = 0;
        for (qsizetype at = 0; at < Block; at += 16) {
#ifdef __SSE2__
            // One added, the stops are exactly the signed bytes below 0x21.
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
            const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(1));
            const auto sixteen = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(0x21), shifted)));
#else
            unsigned sixteen = 0;
            for (int b = 0; b < 16; ++b) {
                const auto c = static_cast<unsigned char>(block[at + b]);
                sixteen |= unsigned(c < 0x20 || c >= 0x7f) << b;
            }
#endif
            mask |= quint64(sixteen) << at;
        }
        return mask;
    }

    // The next stop at the cursor or later in the data up to end, looked for
    // 64 bytes at a time while a line's longest length reaches and the data
    // holds 64 bytes more. False when this cannot tell.
    static bool NextStop(const char* data, qsizetype end, Cursor& at, qsizetype& stop)
    {
        while (!at.stops) {
            if (at.block + 2 * Block > end || at.block + Block >= at.pos + PostOfficeDirectoryFile::MaxLineBytes)
                return false;
            at.block += Block;
            at.stops = StopMask(data + at.block);
        }
        stop = at.block + std::countr_zero(at.stops);
        return true;
    }

    // Nearly every line is a type code, a tab and printable ASCII, as the
    // store writes it: such a line is read in the one pass that finds its
    // end, with no second look at its bytes. It has at most nine digits, so
    // its type cannot overflow, and no blank at either end, so nothing is
    // trimmed; its address is then within its limit, and so is the line.
    // False, with the cursor at the same line, for any other line, a blank
    // after the type code too.
    static bool ReadPlainEntry(const char* data, qsizetype end, Cursor& at, PostOfficeLibrary::Entry& entry)
    {
        qsizetype tab = 0;
        if (!NextStop(data, end, at, tab) || data[tab] != '\t')
            return false;
        // Before the tab, no stop: the type code if it is all digits.
        const qsizetype digits = tab - at.pos;
        if (quint64(digits - 1) >= 9)
            return false;
        const char* line = data + at.pos;
        quint32 type = 0;
        for (qsizetype i = 0; i < digits; ++i) {
            const unsigned digit = unsigned(static_cast<unsigned char>(line[i])) - '0';
            if (digit > 9)
                return false;
            type = type * 10 + digit;
        }
        at.stops &= at.stops - 1;
        qsizetype feed = 0;
        if (!NextStop(data, end, at, feed))
            return false;
        const qsizetype addressSize = feed - tab - 1;
        if (data[feed] != '\n' || data[feed - 1] == ' '
            || quint64(addressSize - 1) >= quint64(PostOfficeDirectoryFile::MaxAddressBytes))
            return false;
        entry.type = type;
        entry.address = QByteArrayView(data + tab + 1, addressSize);
        at.stops &= at.stops - 1;
        at.pos = feed + 1;
        return true;
    }
    PostOfficeDirectoryFile::Outcome ReadEntrySlowly(PostOfficeLibrary::Entry& entry);
    // The next line, its line end removed, with a memchr of its own: Ok, End or Malformed (too long).
    PostOfficeDirectoryFile::Outcome NextLineSlowly(QByteArrayView& line);
    bool Fill();
    void LookAhead();

    QIODevice& m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // the device offset of m_buffer's first byte
    Cursor m_at;
    qsizetype m_end = 0;
    qsizetype m_mark = -1; // where the kept lines start, or -1
    bool m_atEnd = false;
};
