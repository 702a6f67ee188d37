/*
 * Reads a complete text field as a decimal int and words the messages for rejected input.
 */
#include "platform/IntegerField.h"

#include <algorithm>
#include <climits>

bool IntegerField::Parse(const QString& text, int& value)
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
        // Capping at 2147483648, one past INT_MAX, stops long digit runs from overflowing yet
        // still lets "-2147483648" through exactly. "99999999999" sticks at the cap and is clamped
        // below to 2147483647.
        magnitude = std::min<qint64>(magnitude * 10 + (text.at(i).unicode() - '0'), qint64(INT_MAX) + 1);
        ++i;
    }
    // Blank text or a lone sign has no digits and is refused.
    if (i == digitsStart)
        return false;
    skipBlanks();
    // Anything after the trailing blanks refuses the whole field, so "12 a" fails. value is
    // written only past this point.
    if (i != text.size())
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    value = int(std::clamp<qint64>(signedValue, INT_MIN, INT_MAX));
    return true;
}

QString IntegerField::NotAnIntegerMessage()
{
    return QStringLiteral("Please enter an integer.");
}

QString IntegerField::OutOfRangeMessage(int lower, int upper)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(lower).arg(upper);
}
