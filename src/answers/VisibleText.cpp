/*
 * Copies the text one UTF-16 unit at a time, so a tab becomes \x09 while a backslash passes
 * through unchanged.
 */
#include "answers/VisibleText.h"

QString VisibleText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            shown += QStringLiteral("\\x%1").arg(unsigned(code), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
