#include "platform/StringToInt.h"

#include <climits>

namespace {

char16_t Unit(QChar c)
{
    return c.unicode();
}

char16_t Unit(char c)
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
    // Accumulate as a negative number: its range reaches INT_MIN.
    long long value = 0;
    for (; i < n && Unit(text[i]) >= '0' && Unit(text[i]) <= '9'; ++i) {
        value = value * 10 - (Unit(text[i]) - '0');
        if (value < INT_MIN)
            return negative ? INT_MIN : INT_MAX;
    }
    if (negative)
        return int(value);
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : int(-value);
}

}

int StringToInt(QStringView text)
{
    return Convert(text);
}

int StringToInt(QByteArrayView text)
{
    return Convert(text);
}

bool IsCSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
