#include "platform/LineReader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype ChunkSize = 64 * 1024;
}

bool LineReader::Open(const QString& path)
{
    Close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void LineReader::Close()
{
    m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_pendingReturn = false;
}

// Loads the next chunk and turns each CR LF into LF. A CR at the very end of a
// chunk is held back until the next byte is known.
bool LineReader::Fill()
{
    m_buffer.resize(ChunkSize + 1);
    qsizetype size = 0;
    if (m_pendingReturn) {
        m_buffer[0] = '\r';
        size = 1;
        m_pendingReturn = false;
    }
    const qint64 got = m_file.isOpen() ? m_file.read(m_buffer.data() + size, ChunkSize) : 0;
    if (got > 0)
        size += got;
    char* data = m_buffer.data();
    const void* firstReturn = std::memchr(data, '\r', size_t(size));
    qsizetype out = firstReturn ? static_cast<const char*>(firstReturn) - data : size;
    for (qsizetype in = out; in < size; ++in) {
        if (data[in] == '\r') {
            if (in + 1 < size) {
                if (data[in + 1] == '\n')
                    continue;
            } else if (got > 0) {
                m_pendingReturn = true;
                break;
            }
        }
        data[out++] = data[in];
    }
    m_buffer.resize(out);
    m_pos = 0;
    return out > 0 || m_pendingReturn;
}

bool LineReader::ReadLine(QByteArray& line)
{
    line.resize(0); // keeps the allocation for the next line
    while (line.size() < MaxPiece) {
        if (m_pos == m_buffer.size() && !Fill())
            break;
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype window = std::min(m_buffer.size() - m_pos, MaxPiece - line.size());
        if (const void* feed = std::memchr(start, '\n', size_t(window))) {
            const qsizetype length = static_cast<const char*>(feed) - start + 1;
            line.append(start, length);
            m_pos += length;
            return true;
        }
        line.append(start, window);
        m_pos += window;
    }
    return !line.isEmpty();
}
