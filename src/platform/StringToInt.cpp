/*
 * Applies the shared conversion to UTF-16 text: " 12ab" gives 12.
 */
#include "platform/StringToInt.h"

#include <climits>

int StringToInt(QStringView text)
{
    return CTextRule::Convert(text);
}

