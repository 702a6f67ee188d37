#include "sizing/PerfDataFile.h"

#include "platform/StringToInt.h"
#include "sizing/CFieldTokenizer.h"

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

int PerfDataFile::LineCapacity(const QString& line)
{
    static const QString comma = QStringLiteral(",");
    CFieldTokenizer tokenizer(line, comma);
    return StringToInt(tokenizer.GetNextField());
}

std::optional<int> PerfDataFile::ScanMaxServerUsers(const QString& path)
{
    PerfDataFile file;
    if (!file.Open(path))
        return std::nullopt;
    int maxUsers = 0;
    QString line;
    while (file.ReadLine(line))
        maxUsers = std::max(maxUsers, LineCapacity(line));
    file.Close();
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
