/*
 * Stacks two arrow buttons and ties them to an edit. Clicks and the edit's Up and Down keys,
 * caught by an event filter, all end in Step. Step takes over a typed number, asks the owner
 * through DeltaPos and moves with SetPos, which writes the result back to the edit.
 */
#include "platform/ui/UpDownControl.h"


#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent)
    , m_pUp(new QToolButton(this))
    , m_pDown(new QToolButton(this))
{
    for (QToolButton* button : {m_pUp, m_pDown}) {
        // Clicking a button leaves the keyboard focus where it was, such as in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        // Ignoring the size hints lets the layout squeeze both buttons into whatever height the
        // control has.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pUp->setObjectName(QStringLiteral("up"));
    m_pDown->setObjectName(QStringLiteral("down"));
    m_pUp->setAccessibleName(tr("Up"));
    m_pDown->setAccessibleName(tr("Down"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownControl::SetBuddy(QLineEdit* buddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

// The current position is not adjusted here; the next SetPos clamps it.
void UpDownControl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
}

void UpDownControl::SetPos(int pos)
{
    // std::clamp needs its bounds in order, so a reversed range is accepted too: with bounds 10
    // and 0, position 12 becomes 10.
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

void UpDownControl::Step(int delta)
{
    // A number typed into the buddy is where the step starts from.
    if (m_pBuddy) {
        const QString text = m_pBuddy->text().trimmed();
        bool ok = false;
        const int typed = text.toInt(&ok);
        if (ok)
            m_nPos = std::clamp(typed, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    }
    bool allow = true;
    // The slot must be connected directly, since allow is a local read right after the signal.
    // With range 0 to 100 and 250 typed, a step up reports position 100, then SetPos clamps 101
    // back to 100. A refusal leaves the typed text standing.
    emit DeltaPos(m_nPos, delta, &allow);
    if (allow)
        SetPos(m_nPos + delta);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Swallowed, so the edit does not act on the arrow key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
