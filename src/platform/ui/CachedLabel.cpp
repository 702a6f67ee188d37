#include "platform/ui/CachedLabel.h"

#include "platform/ui/DrawingCache.h"

#include <QMovie>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QStyle>

#include <utility>

namespace {

// Everything a drawing of the label depends on.
struct Look {
    QPointer<QStyle> style; // a style made later at the same address is another style
    QSize size;
    qreal ratio;
    qint64 palette;
    QRgb under;
    bool enabled;
    int group;
    QString text; // with the font's key
    int alignment;
    int layoutDirection;
    int foregroundRole;
    int frameStyle;
    int lineWidths;
    QMargins contents;
    int textFormat;
    bool wordWrap;
    int margin;
    int indent;

    bool operator==(const Look& other) const
    {
        return text == other.text && style == other.style && size == other.size && ratio == other.ratio
            && palette == other.palette && under == other.under && enabled == other.enabled && group == other.group
            && alignment == other.alignment && layoutDirection == other.layoutDirection
            && foregroundRole == other.foregroundRole && frameStyle == other.frameStyle
            && lineWidths == other.lineWidths && contents == other.contents && textFormat == other.textFormat
            && wordWrap == other.wordWrap && margin == other.margin && indent == other.indent;
    }
};

DrawingCache<Look, 64>& Drawings()
{
    static DrawingCache<Look, 64> drawings;
    return drawings;
}

}

CachedLabel::CachedLabel(QWidget* parent)
    : QLabel(parent)
{
}

// A label alike in everything that its drawing shows: a widget cannot draw
// itself elsewhere while it paints.
void CachedLabel::DrawTwin(QPixmap& pixmap) const
{
    QLabel twin;
    twin.setStyle(style());
    twin.setFont(font());
    // The twin is never shown, so it would draw with the active colours and
    // without the colours the window passes down: it gets the label's own,
    // set in every group.
    QPalette flat = palette();
    const QPalette::ColorGroup group = flat.currentColorGroup();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        flat.setBrush(QPalette::ColorRole(role), flat.brush(group, QPalette::ColorRole(role)));
    twin.setPalette(flat);
    twin.setLayoutDirection(layoutDirection());
    twin.setForegroundRole(foregroundRole());
    twin.setEnabled(isEnabled());
    twin.setFrameStyle(frameStyle());
    twin.setLineWidth(lineWidth());
    twin.setMidLineWidth(midLineWidth());
    twin.setContentsMargins(contentsMargins());
    twin.setTextFormat(textFormat());
    twin.setAlignment(alignment());
    twin.setWordWrap(wordWrap());
    twin.setMargin(margin());
    twin.setIndent(indent());
    twin.setText(text());
    twin.resize(size());
    twin.render(&pixmap, QPoint(), QRegion(), QWidget::RenderFlags());
}

// Only plain text on the window's background looks the same from a kept drawing.
bool CachedLabel::IsPlainText() const
{
    return pixmap().isNull() && picture().isNull() && !movie() && !buddy() && !autoFillBackground()
        && !(textInteractionFlags() & ~Qt::LinksAccessibleByMouse) && !testAttribute(Qt::WA_StyleSheetTarget);
}

void CachedLabel::paintEvent(QPaintEvent* event)
{
    if (!IsPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    // Drawn on what the window paints beneath the label, so that the drawing
    // comes out exactly as it does there.
    const QWidget* under = parentWidget() ? parentWidget() : this;
    const QColor background = under->palette().color(under->backgroundRole());
    const qreal ratio = devicePixelRatio();
    Look look{style(),
              size(),
              ratio,
              palette().cacheKey(),
              background.rgba(),
              isEnabled(),
              int(palette().currentColorGroup()),
              text() + QLatin1Char('\n') + font().key(),
              int(alignment()),
              int(layoutDirection()),
              int(foregroundRole()),
              frameStyle(),
              lineWidth() << 16 | midLineWidth(),
              contentsMargins(),
              int(textFormat()),
              wordWrap(),
              margin(),
              indent()};
    const QPixmap pixmap = Drawings().Find(std::move(look), [&] {
        QPixmap drawn(size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(background);
        DrawTwin(drawn);
        return drawn;
    });
    QPainter(this).drawPixmap(0, 0, pixmap);
}
