#pragma once

#include "postoffice/PostOfficeDirectoryFile.h"

#include <QByteArray>

class QIODevice;

// The entry lines of a directory file, read through a buffer of its own with
// one memchr per line: the same lines and outcomes as
// PostOfficeDirectoryFile::ReadEntry, at a fraction of the cost. Offsets are
// the device's, so a listing can name an entry by where its line starts.
class PostOfficeDirectoryReader {
public:
    // Reads on from where the device stands; from then on only the reader moves it.
    explicit PostOfficeDirectoryReader(QIODevice& file);

    PostOfficeDirectoryFile::Outcome ReadEntry(PostOfficeLibrary::Entry& entry);
    // Where the next read starts.
    qint64 Pos() const { return m_bufferStart + m_pos; }
    bool Seek(qint64 offset);

private:
    bool Fill();

    QIODevice& m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // the device offset of m_buffer's first byte
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = false;
};
