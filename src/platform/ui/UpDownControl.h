#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Spin buttons attached to an edit: they show their position there as a plain
// number, take it from there before a step, and the arrow keys in the edit step
// them. Before every step the owner is told and may refuse it.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return m_pBuddy; }
    void SetRange(int lower, int upper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // Moves to pos (kept within the range) and shows it in the buddy; the
    // buddy's text is only set when it differs, so no change is notified otherwise.
    void SetPos(int pos);
    int Pos() const { return m_nPos; }
    // What the user does with the buttons or the arrow keys: +1 up, -1 down.
    void Step(int delta);

signals:
    // Sent before a step moves the position; clear *allow to refuse it.
    void DeltaPos(int pos, int delta, bool* allow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
