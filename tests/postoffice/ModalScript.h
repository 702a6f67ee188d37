#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Plays one action on each modal dialog as it opens, since a test cannot go
// on while a dialog's own event loop runs. A dialog that opens with no action
// left, or stays open after its action, is closed and counted as a problem.
class ModalScript : public QObject {
public:
    using Action = std::function<void(QWidget* dialog)>;

    ModalScript();
    void Then(Action action) { m_actions.append(std::move(action)); }

    int Left() const { return int(m_actions.size()); }
    QStringList Problems() const { return m_problems; }

private:
    void Poll();

    QList<Action> m_actions;
    QPointer<QWidget> m_current;
    QStringList m_problems;
    QTimer m_timer;
};
