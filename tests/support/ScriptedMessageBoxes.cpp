/*
 * Matches shown boxes against a queue: Expect appends, Show takes from the front, so order
 * matters. Deviations do not stop the run but gather in m_problems until Problems reports them.
 */
#include "ScriptedMessageBoxes.h"

void ScriptedMessageBoxes::Expect(const QString& text, MessageResult answer, MessageButtons buttons)
{
    m_expected.append({text, answer, buttons});
}

MessageResult ScriptedMessageBoxes::Show(const QString& text, MessageButtons buttons)
{
    m_shown << text;
    if (m_expected.isEmpty()) {
        m_problems << QStringLiteral("unexpected message box: \"%1\"").arg(text);
        return MessageResult::Ok;
    }
    const Expected expected = m_expected.takeFirst();
    // A wrong box still uses up an entry. With A and B scripted and just B shown, B is compared
    // with A, and B's own entry is then reported as never come.
    if (expected.text != text) {
        m_problems << QStringLiteral("message box \"%1\" came where \"%2\" was expected").arg(text, expected.text);
        return MessageResult::Ok;
    }
    if (buttons != expected.buttons)
        m_problems << QStringLiteral("message box \"%1\" came with other buttons than expected").arg(text);
    // Catches a script whose answer the user could not have given with these buttons.
    if (expected.answer == MessageResult::Cancel && buttons != MessageButtons::OkCancel)
        m_problems << QStringLiteral("message box \"%1\" has no Cancel button").arg(text);
    if ((expected.answer == MessageResult::Yes || expected.answer == MessageResult::No)
        && buttons != MessageButtons::YesNo)
        m_problems << QStringLiteral("message box \"%1\" has no Yes and No buttons").arg(text);
    return expected.answer;
}

QString ScriptedMessageBoxes::Problems() const
{
    QStringList problems = m_problems;
    for (const Expected& expected : m_expected)
        problems << QStringLiteral("expected message box never came: \"%1\"").arg(expected.text);
    return problems.join(QLatin1Char('\n'));
}

void ScriptedMessageBoxes::Clear()
{
    m_expected.clear();
    m_shown.clear();
    m_problems.clear();
}
