#pragma once

#include <QString>

// A floating-point printf format ("%.2f", "%.4f", ...) applied to one value the
// way the C library does: from the exact binary value, so 0.125 gives "0.12".
// QString::asprintf rounds such ties away from zero instead.
QString FormatDouble(const char* format, double value);
