#include "sizing/PerfDataFile.h"

#include "platform/StringToInt.h"
#include "platform/CFieldTokenizer.h"

#include <algorithm>

bool PerfDataFile::Open(const QString& path)
{
    return m_reader.Open(path);
}

bool PerfDataFile::ReadLine(QString& line)
{
    if (!m_reader.ReadLine(m_bytes))
        return false;
    line = QString::fromUtf8(m_bytes);
    return true;
}

void PerfDataFile::Close()
{
    m_reader.Close();
}

std::optional<int> PerfDataFile::ScanMaxServerUsers(const QString& path)
{
    LineReader reader;
    if (!reader.Open(path))
        return std::nullopt;
    int maxUsers = 0;
    QByteArray line;
    while (reader.ReadLine(line)) {
        // The first field is the text before the first comma. Its digits are
        // ASCII, so it is converted from the raw bytes without decoding the
        // line: the scan runs over the whole file on every start.
        const qsizetype comma = line.indexOf(',');
        maxUsers = std::max(maxUsers, StringToInt(QByteArrayView(line).first(comma < 0 ? line.size() : comma)));
    }
    reader.Close();
    return maxUsers;
}

QStringList PerfDataFile::SplitRow(QString line)
{
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    CFieldTokenizer tokenizer(line, QStringLiteral(","));
    QStringList fields;
    while (tokenizer.HasMoreFields() && fields.size() < FieldCount)
        fields << tokenizer.GetNextField();
    return fields;
}
