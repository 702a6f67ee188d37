/*
 * Hands out queued answers in order, a path for a save and nullopt for a cancel, and keeps each
 * request for the test to inspect.
 */
#include "ScriptedSaveDialog.h"

ScriptedSaveDialog::ScriptedSaveDialog()
{
    SetSaveFileService(this);
}

ScriptedSaveDialog::~ScriptedSaveDialog()
{
    // Leaves no service installed, so the lifetimes of two such objects must not overlap.
    SetSaveFileService(nullptr);
}

void ScriptedSaveDialog::ExpectSave(const QString& typedPath)
{
    m_answers.append(typedPath);
}

void ScriptedSaveDialog::ExpectCancel()
{
    m_answers.append(std::nullopt);
}

std::optional<QString> ScriptedSaveDialog::GetSaveFileName(const SaveFileRequest& request)
{
    m_requests << request;
    // Without a script the dialog counts as cancelled.
    if (m_answers.isEmpty()) {
        m_problems << QStringLiteral("unexpected save dialog");
        return std::nullopt;
    }
    return m_answers.takeFirst();
}

QString ScriptedSaveDialog::Problems() const
{
    QStringList problems = m_problems;
    if (!m_answers.isEmpty())
        problems << QStringLiteral("%1 expected save dialog(s) never came").arg(m_answers.size());
    return problems.join(QLatin1Char('\n'));
}
