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
    static constexpr qsizetype NearBytes = 64;

    bool Open(const QString& path);
    // Drops a UTF-8 byte order mark at the very start of the file; call before the first read.
    void SkipByteOrderMark();
    // The next line or piece, its line feed kept; false at the end of the file.
    // The view points into the reader's buffer and holds until the next call.
    bool ReadLine(QByteArrayView& line)
    {
        // Most lines are short and end in a line feed alone, well inside the buffer.
        if (m_end - m_pos > MaxPiece) {
            const char* start = m_buffer.constData() + m_pos;
            const auto* feed = static_cast<const char*>(std::memchr(start, '\n', MaxPiece));
            if (feed && (feed == start || feed[-1] != '\r')) {
                const qsizetype length = feed - start + 1;
                m_pos += length;
                line = QByteArrayView(start, length);
                return true;
            }
        }
        return ReadLineSlowly(line);
    }
    // The same, and in marks bit b set when byte b of the line (b below 64)
    // is mark: a caller that splits lines gets its delimiters from the same
    // look at the bytes that finds the line end.
    bool ReadLine(QByteArrayView& line, char mark, quint64& marks)
    {
        if (m_end - m_pos > MaxPiece) {
            const char* start = m_buffer.constData() + m_pos;
            const QByteArrayView near(start, NearBytes);
            const quint64 feeds = NearMask(near, '\n');
            const auto* feed = feeds ? start + std::countr_zero(feeds)
                                     : static_cast<const char*>(std::memchr(start + NearBytes, '\n', MaxPiece - NearBytes));
            if (feed && (feed == start || feed[-1] != '\r')) {
                const qsizetype length = feed - start + 1;
                m_pos += length;
                line = QByteArrayView(start, length);
                marks = NearMask(near, mark) & (length >= NearBytes ? ~quint64(0) : (quint64(1) << length) - 1);
                return true;
            }
        }
        if (!ReadLineSlowly(line))
            return false;
        marks = NearMask(line, mark);
        return true;
    }
    bool ReadLine(QByteArray& line);
    void Close();

    // Bit b set when byte b of bytes (b below 64) is c. Sixteen bytes at a
    // time and no branch on the bytes: it runs over every line. On fewer than
    // 64 bytes the last loads overlap the ones before instead of reading past.
    static quint64 NearMask(QByteArrayView bytes, char c)
    {
        const qsizetype n = std::min(bytes.size(), NearBytes);
        quint64 mask = 0;
#ifdef __SSE2__
        if (n >= 16) {
            const __m128i wanted = _mm_set1_epi8(c);
            for (qsizetype block = 0; block < NearBytes; block += 16) {
                const qsizetype at = std::min(block, n - 16);
                const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
                mask |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(loaded, wanted)))) << at;
            }
            return mask;
        }
#endif
        for (qsizetype b = 0; b < n; ++b)
            mask |= quint64(bytes[b] == c) << b;
        return mask;
    }

private:
    bool ReadLineSlowly(QByteArrayView& line);
    bool Fill();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = true;
};
