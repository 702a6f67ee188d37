/*
 * Formats one double with snprintf, using the stack for short results and a heap buffer for long
 * ones.
 */
#include "platform/NumberFormat.h"

#include <cstdio>
#include <vector>

QString FormatDouble(const char* format, double value)
{
    char small[64];
    const int length = std::snprintf(small, sizeof small, format, value);
    if (length < 0)
        return {};
    // length leaves out the terminating null, so 63 characters fit here and 64 take the second
    // pass.
    if (size_t(length) < sizeof small)
        return QString::fromLatin1(small, length);
    // Large magnitudes in "%f" run to hundreds of digits.
    std::vector<char> large(size_t(length) + 1);
    std::snprintf(large.data(), large.size(), format, value);
    return QString::fromLatin1(large.data(), length);
}
