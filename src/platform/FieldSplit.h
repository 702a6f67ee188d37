#pragma once

#include "platform/StringToInt.h"

#include <QByteArrayView>
#include <QStringView>

// The tokenizer's field rule, over a view of text or of bytes: the field is
// the text before the first occurrence of the whole delimiter, and the rest
// starts after it, less its leading C white space. Without an occurrence (an
// empty delimiter matches nowhere) the field is the whole rest and the rest
// stays. Returns whether the delimiter was found.
template <typename View>
qsizetype FindDelimiter(View rest, View delimiter)
{
    if (delimiter.size() != 1)
        return delimiter.isEmpty() ? -1 : rest.indexOf(delimiter);
    // Fields are short: a plain loop beats a library search call.
    const auto unit = delimiter[0];
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == unit)
            return i;
    }
    return -1;
}

template <typename View>
bool SplitField(View& rest, View delimiter, View& field)
{
    const qsizetype at = FindDelimiter(rest, delimiter);
    if (at < 0) {
        field = rest;
        return false;
    }
    field = rest.first(at);
    qsizetype next = at + delimiter.size();
    while (next < rest.size() && IsCSpace(CTextRule::Unit(rest[next])))
        ++next;
    rest = rest.sliced(next);
    return true;
}
