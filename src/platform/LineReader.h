#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <cstring>

// Reads a text file the way the C library's line read with a 1,024-byte buffer
// does: a line of at most 1,023 characters including its line feed, so a longer
// line comes in pieces. A carriage return and line feed pair reads as one line feed.
// Only regular files are opened: a pipe or a device could block or never end.
class LineReader {
public:
    static constexpr qsizetype MaxPiece = 1023;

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
    bool ReadLine(QByteArray& line);
    void Close();

private:
    bool ReadLineSlowly(QByteArrayView& line);
    bool Fill();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = true;
};
