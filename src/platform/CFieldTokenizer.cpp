#include "platform/CFieldTokenizer.h"

#include "platform/FieldSplit.h"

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
    QStringView rest(m_strRest);
    QStringView field;
    QString text;
    if (SplitField(rest, QStringView(m_strDelimiter), field)) {
        text = field.toString();
        m_strRest.remove(0, m_strRest.size() - rest.size());
    } else {
        m_bMore = 0;
        text = m_strRest; // the rest stays: a further call hands out the same text
    }
    ++m_nFieldCount;
    return text;
}
