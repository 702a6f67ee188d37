#include "sizing/PerfDataFile.h"

#include <QStringDecoder>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bit b set when byte b of the first 64 bytes of line is a comma.
quint64 NearCommaMask(QByteArrayView line)
{
    const qsizetype n = std::min<qsizetype>(line.size(), 64);
    quint64 mask = 0;
#ifdef __SSE2__
    // Four loads of sixteen bytes; on a line shorter than 64 bytes the last
    // ones overlap the ones before instead of reading past the line.
    if (n >= 16) {
        const __m128i comma = _mm_set1_epi8(',');
        for (qsizetype block = 0; block < 64; block += 16) {
            const qsizetype at = std::min(block, n - 16);
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
            mask |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << at;
        }
        return mask;
    }
#endif
    for (qsizetype b = 0; b < n; ++b)
        mask |= quint64(line[b] == ',') << b;
    return mask;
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
    , m_nearCommas(NearCommaMask(m_line))
{
}

int PerfDataFile::Row::Count() const
{
    int commas = 0;
    while (commas < FieldCount - 1 && Comma(commas) >= 0)
        ++commas;
    return commas + 1;
}

qsizetype PerfDataFile::Row::FarComma(int k) const
{
    int seen = std::popcount(m_nearCommas);
    for (qsizetype b = NearBytes; b < m_line.size(); ++b) {
        if (m_line[b] == ',' && seen++ == k)
            return b;
    }
    return -1;
}

// A field ends at the next comma and the one after it starts behind that
// comma, less its leading white space (which holds no comma). The last field
// handed out is the rest of the line.
QByteArrayView PerfDataFile::Row::Field(int i) const
{
    qsizetype start = Start(i);
    while (i > 0 && start < m_line.size() && IsCSpace(CTextRule::Unit(m_line[start])))
        ++start;
    const qsizetype comma = Comma(i);
    const qsizetype end = comma >= 0 ? comma : m_line.size();
    return m_line.sliced(start, end - start);
}

QString PerfDataFile::Text(QByteArrayView field)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(field);
}
