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
    // Everything the drawing depends on; the text, when shown, is drawn
    // with the bar's font.
    const QString key = QStringLiteral("sizer-bar-%1-%2x%3@%4-%5-%6-%7-%8-%9")
                            .arg(quintptr(style()))
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(option.palette.cacheKey())
                            .arg(int(option.state))
                            .arg(QStringLiteral("%1:%2:%3").arg(option.minimum).arg(option.maximum).arg(option.progress))
                            .arg(int(option.direction) * 4 + int(option.invertedAppearance) * 2 + int(option.textVisible))
                            .arg(option.textVisible ? option.text + font().key() : QString());
    QPixmap drawing;
    if (!QPixmapCache::find(key, &drawing)) {
        drawing = QPixmap(size() * ratio);
        drawing.setDevicePixelRatio(ratio);
        drawing.fill(Qt::transparent);
        QPainter painter(&drawing);
        painter.setFont(font());
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        painter.end();
        QPixmapCache::insert(key, drawing);
    }
    QPainter(this).drawPixmap(0, 0, drawing);
}
