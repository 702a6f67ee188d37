#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <climits>

// The C library's string-to-integer rules: leading white space skipped, an
// optional sign, digits up to the first non-digit, 0 when there are none.
// Values beyond the int range are clamped instead of overflowing.
int StringToInt(QStringView text);
inline int StringToInt(QByteArrayView text);

// The C library's white space: blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsCSpace(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The pieces of the rules above, for views of text and of bytes alike.
namespace CTextRule {

inline char16_t Unit(QChar c)
{
    return c.unicode();
}

inline char16_t Unit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

template <typename View>
int Convert(View text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsCSpace(Unit(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (Unit(text[i]) == '+' || Unit(text[i]) == '-')) {
        negative = Unit(text[i]) == '-';
        ++i;
    }
    // Accumulated up to one past INT_MAX, the magnitude of INT_MIN; beyond it the result is clamped.
    constexpr long long Limit = 2147483648LL;
    long long value = 0;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(Unit(text[i])) - '0';
        if (digit > 9)
            break;
        value = value * 10 + digit;
        if (value > Limit)
            return negative ? INT_MIN : INT_MAX;
    }
    if (negative)
        return int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

}

// Inline, with a short way for a field that starts with at most nine digits:
// the performance data readers convert fields of every row.
inline int StringToInt(QByteArrayView text)
{
    const qsizetype n = text.size();
    int value = 0;
    qsizetype i = 0;
    for (; i < n && i < 9; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - '0';
        if (digit > 9)
            break;
        value = value * 10 + int(digit);
    }
    if (i > 0 && (i == n || unsigned(static_cast<unsigned char>(text[i])) - '0' > 9))
        return value;
    return CTextRule::Convert(text); // white space, a sign, no digits or a long number
}
