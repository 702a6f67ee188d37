#include "platform/ui/DataExchange.h"

#include "platform/MessageBoxService.h"

#include <QLineEdit>

#include <algorithm>
#include <climits>

bool DataExchange::ParseInt(const QString& text, int& value)
{
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 magnitude = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // Beyond the int range the number sticks at the nearest bound.
        magnitude = std::min<qint64>(magnitude * 10 + (text.at(i).unicode() - '0'), qint64(INT_MAX) + 1);
        ++i;
    }
    if (i == digitsStart)
        return false;
    skipBlanks();
    if (i != text.size())
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    value = int(std::clamp<qint64>(signedValue, INT_MIN, INT_MAX));
    return true;
}

bool DataExchange::Fail(QLineEdit* edit, const QString& message)
{
    m_bFailed = true;
    m_pFailedField = edit;
    MessageBox(message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

bool DataExchange::Int(QLineEdit* edit, int& value)
{
    if (m_bFailed)
        return false;
    if (!ParseInt(edit->text(), value))
        return Fail(edit, QStringLiteral("Please enter an integer."));
    return true;
}

bool DataExchange::Int(QLineEdit* edit, int& value, int lower, int upper)
{
    if (!Int(edit, value))
        return false;
    if (value < lower || value > upper)
        return Fail(edit, QStringLiteral("Please enter an integer between %1 and %2.").arg(lower).arg(upper));
    return true;
}

bool DataExchange::Text(QLineEdit* edit, QString& value)
{
    if (m_bFailed)
        return false;
    value = edit->text();
    return true;
}

void SetEditText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        emit edit->textChanged(text);
    else
        edit->setText(text);
}
