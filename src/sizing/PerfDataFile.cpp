#include "sizing/PerfDataFile.h"

#include "platform/FieldSplit.h"
#include "platform/StringToInt.h"

#include <QStringDecoder>

#include <algorithm>

bool PerfDataFile::Open(const QString& path)
{
    if (!m_reader.Open(path))
        return false;
    m_reader.SkipByteOrderMark();
    return true;
}

bool PerfDataFile::ReadLine(QByteArrayView& line)
{
    return m_reader.ReadLine(line);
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

PerfDataFile::Row PerfDataFile::SplitRow(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    Row row;
    QByteArrayView rest = line;
    bool more = true;
    while (more && row.count < FieldCount)
        more = SplitField(rest, QByteArrayView(","), row.fields[size_t(row.count++)]);
    return row;
}

QString PerfDataFile::Text(QByteArrayView field)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(field);
}
