#include "wizard/ui/CGradientTitle.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

namespace {

// Bold, unhinted: hinting a face the program loads only for this line would
// make the font library measure the whole face first, the larger part of the
// time the title adds to the start.
QFont TitleFont(QFont font)
{
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}

CGradientTitle::CGradientTitle(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boldFont = TitleFont(font());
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
        m_boldFont = TitleFont(font());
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
    // One column of a colour per unit of width, drawn as one picture: a fill
    // per column costs the painter far more than the band itself.
    QImage band(width, 1, QImage::Format_RGB32);
    auto* row = reinterpret_cast<QRgb*>(band.scanLine(0));
    for (int x = 0; x < width; ++x) {
        row[x] = qRgb(int(red) & 0xFF, int(green) & 0xFF, int(blue) & 0xFF);
        red += dR;
        green += dG;
        blue += dB;
    }
    painter.drawImage(r, band);

    painter.setPen(TextColour);
    const QString& text = m_strText;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 1) {
        painter.setFont(font());
        const QRect right(r.left(), r.top() + 1, width - 2, r.height() - 1);
        painter.drawText(right, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text.mid(tab + 1));
    }
    painter.setFont(m_boldFont);
    painter.drawText(QRect(r.left() + 2, r.top() + 1, width - 2, r.height() - 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                     tab >= 1 ? text.left(tab) : text);
}
