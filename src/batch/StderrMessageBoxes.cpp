/*
 * Trims each message and ends it with one line feed, then flushes it.
 */
#include "batch/StderrMessageBoxes.h"

#include <cstdio>

MessageResult StderrMessageBoxes::Show(const QString& text, MessageButtons)
{
    QByteArray bytes = text.trimmed().toUtf8();
    bytes += '\n';
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
    return MessageResult::Ok;
}
