#include "platform/ui/CachedProgressBar.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionProgressBar>

CachedProgressBar::CachedProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
}

void CachedProgressBar::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatio();
    // Everything the drawing depends on; the text, when shown, is drawn with the bar's font.
    QString key = QStringLiteral("sizer-bar-") + style()->name();
    for (const qint64 part : {qint64(quintptr(style())), qint64(width()), qint64(height()), qint64(ratio * 100),
                              option.palette.cacheKey(), qint64(option.state), qint64(option.minimum),
                              qint64(option.maximum), qint64(option.progress), qint64(option.direction),
                              qint64(option.invertedAppearance), qint64(option.textVisible)})
        key += QLatin1Char('-') + QString::number(part);
    if (option.textVisible)
        key += QLatin1Char('-') + option.text + font().key();
    QPixmap drawing;
    if (!QPixmapCache::find(key, &drawing)) {
        drawing = QPixmap(size() * ratio);
        drawing.setDevicePixelRatio(ratio);
        // On what the window paints below the bar, so that the drawing comes
        // out exactly as it does on the window.
        drawing.fill(palette().color(QPalette::Window));
        QPainter painter(&drawing);
        painter.setFont(font());
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        painter.end();
        QPixmapCache::insert(key, drawing);
    }
    QPainter(this).drawPixmap(0, 0, drawing);
}
