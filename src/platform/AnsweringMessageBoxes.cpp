/*
 * Answers message boxes from a prepared list without waiting for anyone, and logs the text and the
 * answer given to standard error.
 */
#include "platform/AnsweringMessageBoxes.h"

#include <cstdio>

AnsweringMessageBoxes::AnsweringMessageBoxes(const QStringList& answers)
    : m_answers(answers)
{
}

MessageResult AnsweringMessageBoxes::Show(const QString& text, MessageButtons buttons)
{
    // A call uses up one entry, whatever the buttons, and case and outer spaces are ignored: " Yes
    // " counts as yes.
    const QString answer = m_answers.isEmpty() ? QStringLiteral("ok") : m_answers.takeFirst().trimmed().toLower();
    MessageResult result = MessageResult::Ok;
    const char* shown = "ok";
    if (buttons == MessageButtons::OkCancel && answer == QLatin1String("cancel")) {
        result = MessageResult::Cancel;
        shown = "cancel";
    } else if (buttons == MessageButtons::YesNo) {
        // A question is only answered Yes when the list says so.
        const bool yes = answer == QLatin1String("yes");
        result = yes ? MessageResult::Yes : MessageResult::No;
        shown = yes ? "yes" : "no";
    }
    std::fprintf(stderr, "message: %s\nanswer: %s\n", text.toUtf8().constData(), shown);
    std::fflush(stderr);
    return result;
}
