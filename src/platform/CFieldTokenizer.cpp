#include "platform/CFieldTokenizer.h"

#include "platform/StringToInt.h"

CFieldTokenizer::CFieldTokenizer(const QString& line, const QString& delimiter)
    : m_strRest(line)
    , m_strDelimiter(delimiter)
{
}

CFieldTokenizer::CFieldTokenizer(const QString& line)
    : CFieldTokenizer(line, QStringLiteral(" "))
{
}

QString CFieldTokenizer::GetNextField(const QString& delimiter)
{
    m_strDelimiter = delimiter;
    return GetNextField();
}

QString CFieldTokenizer::GetNextField()
{
    // An empty delimiter matches nowhere; treating it as found would hand out
    // empty fields for ever.
    const qsizetype at = m_strDelimiter.isEmpty() ? -1 : m_strRest.indexOf(m_strDelimiter);
    QString field;
    if (at < 0) {
        m_bMore = 0;
        field = m_strRest; // the rest stays: a further call hands out the same text
    } else {
        field = m_strRest.left(at);
        qsizetype next = at + m_strDelimiter.size();
        while (next < m_strRest.size() && IsCSpace(m_strRest.at(next).unicode()))
            ++next;
        m_strRest.remove(0, next);
    }
    ++m_nFieldCount;
    return field;
}
