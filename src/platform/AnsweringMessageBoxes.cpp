#include "platform/AnsweringMessageBoxes.h"

#include <cstdio>

AnsweringMessageBoxes::AnsweringMessageBoxes(const QStringList& answers)
    : m_answers(answers)
{
}

MessageResult AnsweringMessageBoxes::Show(const QString& text, MessageButtons buttons)
{
    const QString answer = m_answers.isEmpty() ? QStringLiteral("ok") : m_answers.takeFirst().trimmed().toLower();
    const bool cancel = buttons == MessageButtons::OkCancel && answer == QLatin1String("cancel");
    std::fprintf(stderr, "message: %s\nanswer: %s\n", text.toUtf8().constData(), cancel ? "cancel" : "ok");
    std::fflush(stderr);
    return cancel ? MessageResult::Cancel : MessageResult::Ok;
}
