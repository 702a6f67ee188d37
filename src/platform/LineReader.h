#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Reads a text file the way the C library's line read with a 1,024-byte buffer
// does: a line of at most 1,023 characters including its line feed, so a longer
// line comes in pieces. A carriage return and line feed pair reads as one line feed.
// Only regular files are opened: a pipe or a device could block or never end.
class LineReader {
public:
    static constexpr qsizetype MaxPiece = 1023;
    static constexpr qsizetype BlockBytes = 64;

    bool Open(const QString& path);
    // Drops a UTF-8 byte order mark at the very start of the file; call before the first read.
    void SkipByteOrderMark();
    // The next line or piece, its line feed kept; false at the end of the file.
    // The view points into the reader's buffer and holds until the next call.
    bool ReadLine(QByteArrayView& line)
    {
        // Most lines are short and end in a line feed alone: their ends are
        // found 64 bytes at a time ahead of them, not by one search per line,
        // as far as a piece reaches and while 64 bytes of the buffer remain.
        while (!m_feeds && m_block + BlockBytes < m_pos + MaxPiece && m_block + 2 * BlockBytes <= m_end) {
            m_block += BlockBytes;
            m_feeds = BlockMask(m_buffer.constData() + m_block, '\n');
        }
        if (m_feeds) {
            const char* start = m_buffer.constData() + m_pos;
            const qsizetype length = m_block + std::countr_zero(m_feeds) - m_pos + 1;
            if (length <= MaxPiece && (length == 1 || start[length - 2] != '\r')) {
                m_feeds &= m_feeds - 1;
                m_pos += length;
                line = QByteArrayView(start, length);
                return true;
            }
        }
        return ReadLineSlowly(line);
    }
    bool ReadLine(QByteArray& line);
    void Close();

    // Bit b set when byte b of the 64 bytes at block is c; sixteen bytes at a
    // time and without a branch on the bytes.
    static quint64 BlockMask(const char* block, char c)
    {
        quint64 mask = 0;
        for (qsizetype at = 0; at < BlockBytes; at += 16)
            mask |= quint64(SixteenMask(block + at, c)) << at;
        return mask;
    }
    // Bit b set when byte b of bytes (b below 64) is c. On fewer than 64
    // bytes the last loads overlap the ones before instead of reading past.
    static quint64 NearMask(QByteArrayView bytes, char c)
    {
        const qsizetype n = bytes.size();
        if (n >= BlockBytes)
            return BlockMask(bytes.data(), c);
        quint64 mask = 0;
        if (n >= 16) {
            for (qsizetype block = 0; block < BlockBytes; block += 16) {
                const qsizetype at = std::min(block, n - 16);
                mask |= quint64(SixteenMask(bytes.data() + at, c)) << at;
            }
            return mask;
        }
        for (qsizetype b = 0; b < n; ++b)
            mask |= quint64(bytes[b] == c) << b;
        return mask;
    }

private:
    // Bit b set when byte b of the 16 bytes at p is c.
    static unsigned SixteenMask(const char* p, char c)
    {
#ifdef __SSE2__
        const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(loaded, _mm_set1_epi8(c))));
#else
        unsigned mask = 0;
        for (int b = 0; b < 16; ++b)
            mask |= unsigned(p[b] == c) << b;
        return mask;
#endif
    }

    bool ReadLineSlowly(QByteArrayView& line);
    bool Fill();
    void LookAhead();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = true;
    // The line ends at m_pos or later in the 64 bytes at m_block, one bit
    // each; none lie between m_pos and m_block. Zero at m_block == m_pos
    // can also mean that no 64 bytes were left to look at.
    qsizetype m_block = 0;
    quint64 m_feeds = 0;
};
