#include "sizing/PerfDataFile.h"

#include <QStringDecoder>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The positions of the first commas of line, up to one per field; returns how many there are.
int FindCommas(QByteArrayView line, std::array<qsizetype, PerfDataFile::FieldCount>& at)
{
    int found = 0;
    qsizetype i = 0;
    const char* data = line.data();
    const qsizetype size = line.size();
#ifdef __SSE2__
    // Sixteen bytes at a time, the first 64 into one mask: the split runs over
    // every row of the file, and most rows have their seven fields in reach.
    const __m128i comma = _mm_set1_epi8(',');
    quint64 mask = 0;
    for (; i + 16 <= size && i < 64; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        mask |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << i;
    }
    for (; mask; mask &= mask - 1) {
        at[size_t(found++)] = __builtin_ctzll(mask);
        if (found == PerfDataFile::FieldCount)
            return found;
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == ',') {
            at[size_t(found++)] = i;
            if (found == PerfDataFile::FieldCount)
                return found;
        }
    }
    return found;
}

}

bool PerfDataFile::Open(const QString& path)
{
    if (!m_reader.Open(path))
        return false;
    m_reader.SkipByteOrderMark();
    return true;
}

void PerfDataFile::Close()
{
    m_reader.Close();
}

std::optional<int> PerfDataFile::ScanMaxServerUsers(const QString& path)
{
    PerfDataFile file;
    if (!file.Open(path))
        return std::nullopt;
    int maxUsers = 0;
    QByteArrayView line;
    // The first field ends at a comma, which is no digit, so the conversion of
    // the whole line stops where the conversion of the field would.
    while (file.ReadLine(line))
        maxUsers = std::max(maxUsers, StringToInt(line));
    file.Close();
    return maxUsers;
}

PerfDataFile::Row::Row(QByteArrayView line)
    : m_line(line.endsWith('\n') ? line.chopped(1) : line)
{
    m_nCommas = FindCommas(m_line, m_commas);
    m_nCount = std::min(m_nCommas + 1, FieldCount);
}

// A field ends at the next comma and the one after it starts behind that
// comma, less its leading white space (which holds no comma). The last field
// handed out is the rest of the line.
QByteArrayView PerfDataFile::Row::Field(int i) const
{
    qsizetype start = Start(i);
    while (i > 0 && start < m_line.size() && IsCSpace(CTextRule::Unit(m_line[start])))
        ++start;
    const qsizetype end = i < m_nCommas ? m_commas[size_t(i)] : m_line.size();
    return m_line.sliced(start, end - start);
}

QString PerfDataFile::Text(QByteArrayView field)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(field);
}
