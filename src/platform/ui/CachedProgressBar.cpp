#include "platform/ui/CachedProgressBar.h"

#include "platform/ui/DrawingCache.h"

#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <utility>

namespace {

// Everything a drawing of the bar depends on.
struct Look {
    QPointer<QStyle> style; // a style made later at the same address is another style
    QSize size;
    qreal ratio;
    qint64 palette;
    QStyle::State state;
    Qt::LayoutDirection direction;
    int minimum;
    int maximum;
    int progress;
    Qt::Alignment alignment;
    bool textVisible;
    bool inverted;
    bool bottomToTop;
    QString text; // with the font's key, when the text is shown

    bool operator==(const Look& other) const
    {
        return progress == other.progress && style == other.style && size == other.size && ratio == other.ratio
            && palette == other.palette && state == other.state && direction == other.direction
            && minimum == other.minimum && maximum == other.maximum && alignment == other.alignment
            && textVisible == other.textVisible && inverted == other.inverted && bottomToTop == other.bottomToTop
            && text == other.text;
    }
};

DrawingCache<Look, 256>& Drawings()
{
    static DrawingCache<Look, 256> drawings;
    return drawings;
}

}

CachedProgressBar::CachedProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
}

void CachedProgressBar::paintEvent(QPaintEvent* /*event*/)
{
    // The style's option as the bar makes it, but with the text formatted
    // only when it is shown: the bars of the progress windows show none.
    QStyleOptionProgressBar option;
    option.initFrom(this);
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = minimum();
    option.maximum = maximum();
    option.progress = value();
    option.textAlignment = alignment();
    option.textVisible = isTextVisible();
    option.invertedAppearance = invertedAppearance();
    option.bottomToTop = textDirection() == QProgressBar::BottomToTop;
    if (option.textVisible)
        option.text = text();

    const qreal ratio = devicePixelRatio();
    Look look{style(),
              size(),
              ratio,
              option.palette.cacheKey(),
              option.state,
              option.direction,
              option.minimum,
              option.maximum,
              option.progress,
              option.textAlignment,
              option.textVisible,
              option.invertedAppearance,
              option.bottomToTop,
              option.textVisible ? option.text + font().key() : QString()};
    const QPixmap pixmap = Drawings().Find(std::move(look), [&] {
        QPixmap drawn(size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        // On what the window paints below the bar, so that the drawing comes
        // out exactly as it does on the window.
        drawn.fill(palette().color(QPalette::Window));
        QPainter painter(&drawn);
        painter.setFont(font());
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        painter.end();
        return drawn;
    });
    QPainter(this).drawPixmap(0, 0, pixmap);
}
