/*
 * Looks for a newly active modal dialog on a 5 ms timer, which keeps firing inside the dialog's
 * own event loop while the test's call is blocked.
 */
#include "ModalScript.h"

#include <QApplication>

ModalScript::ModalScript()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::Poll);
    m_timer.start();
}

void ModalScript::Poll()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || dialog == m_current || dialog->inherits("CWizardDlg"))
        return;
    // Noted before the action runs, so that a Poll from a nested event loop does not handle the
    // same dialog twice.
    m_current = dialog;
    if (m_actions.isEmpty()) {
        m_problems << QStringLiteral("unexpected dialog \"%1\"").arg(dialog->windowTitle());
        dialog->close();
        return;
    }
    const Action action = m_actions.takeFirst();
    action(dialog);
    if (m_current && m_current->isVisible()) {
        m_problems << QStringLiteral("dialog \"%1\" stayed open").arg(dialog->windowTitle());
        m_current->close();
    }
}
