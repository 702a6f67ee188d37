#include "wizard/ui/CGradientTitle.h"

#include <QEvent>
#include <QPainter>

CGradientTitle::CGradientTitle(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boldFont = font();
    m_boldFont.setWeight(QFont::Bold);
}

void CGradientTitle::SetText(const QString& text)
{
    m_strText = text;
    setAccessibleName(QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    update();
}

void CGradientTitle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_boldFont = font();
        m_boldFont.setWeight(QFont::Bold);
    }
    QWidget::changeEvent(event);
}

void CGradientTitle::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect r = rect();
    if (m_strText.isEmpty()) {
        painter.fillRect(r, palette().button());
        return;
    }

    const int width = r.width();
    const double dR = (EndColour.red() - StartColour.red()) / double(width);
    const double dG = (EndColour.green() - StartColour.green()) / double(width);
    const double dB = (EndColour.blue() - StartColour.blue()) / double(width);
    double red = StartColour.red();
    double green = StartColour.green();
    double blue = StartColour.blue();
    for (int x = r.left(); x < r.left() + width; ++x) {
        painter.fillRect(QRect(x, r.top(), 1, r.height()),
                         QColor(int(red) & 0xFF, int(green) & 0xFF, int(blue) & 0xFF));
        red += dR;
        green += dG;
        blue += dB;
    }

    painter.setPen(TextColour);
    QString text = m_strText;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 1) {
        painter.setFont(font());
        const QRect right(r.left(), r.top() + 1, width - 2, r.height() - 1);
        painter.drawText(right, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text.mid(tab + 1));
        text.truncate(tab);
    }
    painter.setFont(m_boldFont);
    painter.drawText(QRect(r.left() + 2, r.top() + 1, width - 2, r.height() - 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, text);
}
