#pragma once

#include <QByteArrayView>
#include <QStringView>

// The C library's string-to-integer rules: leading white space skipped, an
// optional sign, digits up to the first non-digit, 0 when there are none.
// Values beyond the int range are clamped instead of overflowing.
int StringToInt(QStringView text);
int StringToInt(QByteArrayView text);

// The C library's white space: blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsCSpace(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
