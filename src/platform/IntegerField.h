#pragma once

#include <QString>

// The toolkit's reading of a typed integer and its standard messages, shared by
// the dialogs' data exchange and by everything else that reads what a page would.
namespace IntegerField {

// Leading and trailing blanks allowed, an optional sign, digits; beyond the int
// range the number sticks at the nearest bound. False, value unchanged, otherwise.
bool Parse(const QString& text, int& value);

QString NotAnIntegerMessage();
QString OutOfRangeMessage(int lower, int upper);

}
