#pragma once

#include <QString>

// Hands out the fields of one line of text, split at a delimiter text of any length.
class CFieldTokenizer {
public:
    CFieldTokenizer(const QString& line, const QString& delimiter);
    explicit CFieldTokenizer(const QString& line); // delimiter " "

    QString GetNextField();
    QString GetNextField(const QString& delimiter); // switches the delimiter first
    int HasMoreFields() const { return m_bMore; }

    QString m_strRest;
    QString m_strDelimiter;
    int m_nFieldCount = 0;
    int m_bMore = 1;
};
