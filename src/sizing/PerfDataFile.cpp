#include "sizing/PerfDataFile.h"

#include <QStringDecoder>

#include <algorithm>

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
    const qsizetype comma = Comma(i);
    const qsizetype end = comma >= 0 ? comma : m_line.size() - (m_line.endsWith('\n') ? 1 : 0);
    qsizetype start = Start(i);
    while (i > 0 && start < end && IsCSpace(CTextRule::Unit(m_line[start])))
        ++start;
    return m_line.sliced(start, end - start);
}

QString PerfDataFile::Text(QByteArrayView field)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(field);
}
