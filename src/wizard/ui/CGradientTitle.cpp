/*
 * Paints the caption band over a colour gradient. SetText stores the caption and, before the first
 * paint, starts a thread that draws the band into an image; paintEvent uses that image if it still
 * fits and otherwise draws directly. Both ways go through Draw, so they share one look. The thread
 * works on values and does not touch the widget; the future is the only link between them.
 */
#include "wizard/ui/CGradientTitle.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

CGradientTitle::CGradientTitle(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Draw covers the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boldFont = font();
    m_boldFont.setWeight(QFont::Bold);
}

CGradientTitle::~CGradientTitle() = default;

void CGradientTitle::SetText(const QString& text)
{
    m_strText = text;
    setAccessibleName(QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    // Only one band is drawn apart at a time. If the caption changes while a future is held, no
    // second thread starts, and TakeDrawnApart notices the difference in the text.
    if (!m_bPainted && !m_drawnApart.valid() && !size().isEmpty() && !text.isEmpty()) {
        m_strDrawnApartText = text;
        // The fonts go as descriptions: a copy would share the widget's font data with the thread.
        m_drawnApart = std::async(std::launch::async, &CGradientTitle::DrawnApart, size(), devicePixelRatioF(),
                                  font().toString(), m_boldFont.toString(), text);
    }
    update();
}

void CGradientTitle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_boldFont = font();
        m_boldFont.setWeight(QFont::Bold);
        // Drops a band drawn in the old font. Replacing a future from std::async waits until its
        // thread has ended.
        m_drawnApart = {};
    }
    QWidget::changeEvent(event);
}

void CGradientTitle::paintEvent(QPaintEvent* /*event*/)
{
    m_bPainted = true;
    QPainter painter(this);
    const QImage band = TakeDrawnApart();
    if (!band.isNull())
        painter.drawImage(QPoint(), band);
    else
        Draw(painter, rect(), font(), m_boldFont, m_strText, palette().button());
}

QImage CGradientTitle::TakeDrawnApart()
{
    if (!m_drawnApart.valid())
        return {};
    // get() waits for the thread if needed and empties the future, so a band is used once at most.
    // Sizes are compared in device pixels: a widget of 400 by 20 at ratio 1.5 needs an image of
    // 600 by 30.
    QImage band = m_drawnApart.get();
    if (m_strDrawnApartText != m_strText || band.size() != size() * devicePixelRatioF()
        || band.devicePixelRatio() != devicePixelRatioF())
        return {};
    return band;
}

// The text is never empty here: only a caption is drawn apart.
QImage CGradientTitle::DrawnApart(QSize size, qreal ratio, QString font, QString boldFont, QString text)
{
    QFont normal;
    QFont bold;
    normal.fromString(font);
    bold.fromString(boldFont);
    QImage band(size * ratio, QImage::Format_RGB32);
    // With the ratio set, the painter works in widget units, so Draw can take the same rectangle
    // as in paintEvent.
    band.setDevicePixelRatio(ratio);
    QPainter painter(&band);
    Draw(painter, QRect(QPoint(), size), normal, bold, text, QBrush());
    return band;
}

void CGradientTitle::Draw(QPainter& painter, const QRect& r, const QFont& font, const QFont& boldFont,
                          const QString& text, const QBrush& empty)
{
    if (text.isEmpty()) {
        painter.fillRect(r, empty);
        return;
    }

    const int width = r.width();
    // The change of each channel per column. At a width of 256 red grows by 0.5, giving 50 at
    // column 100 and 127 at column 255, just short of the end colour.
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
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // "Disks\t7 of 9" puts "7 of 9" at the right and "Disks" at the left. A caption that begins
    // with the tab is not split.
    if (tab >= 1) {
        painter.setFont(font);
        const QRect right(r.left(), r.top() + 1, width - 2, r.height() - 1);
        painter.drawText(right, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text.mid(tab + 1));
    }
    painter.setFont(boldFont);
    painter.drawText(QRect(r.left() + 2, r.top() + 1, width - 2, r.height() - 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                     tab >= 1 ? text.left(tab) : text);
}
