#pragma once

#include <QByteArray>
#include <QFile>

// Reads a text file the way the C library's line read with a 1,024-byte buffer
// does: a line of at most 1,023 characters including its line feed, so a longer
// line comes in pieces. A carriage return and line feed pair reads as one line feed.
class LineReader {
public:
    static constexpr qsizetype MaxPiece = 1023;

    bool Open(const QString& path);
    // The next line or piece, its line feed kept; false at the end of the file.
    bool ReadLine(QByteArray& line);
    void Close();

private:
    bool Fill();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_pendingReturn = false;
};
