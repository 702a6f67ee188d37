#pragma once

#include <QString>

// Text from an answers file as a message shows it on a terminal: every
// control character (C0, DEL and C1) as a visible escape, "\x1b" for ESC, so
// that a value cannot move the cursor, clear the screen or retitle the window.
QString VisibleText(const QString& text);
