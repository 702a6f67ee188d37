/*
 * Draws three fixed pictures with QPainter calls and hands them out by name. Find pairs a drawing
 * function with the size of the area it fills, and the function's coordinates count in those same
 * units, so the caller scales the painter from that size to its target before calling draw. Each
 * drawing first fills its whole area and then sets the pens, brushes and fonts it uses, leaving
 * them changed on the painter.
 */
#include "platform/ui/ProgramPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Sized in the drawing's units, whatever the screen's dots per inch.
QFont PixelFont(const QString& family, int pixels, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont Sans(int pixels, QFont::Weight weight = QFont::Normal)
{
    return PixelFont(QStringLiteral("DejaVu Sans"), pixels, weight);
}

void DrawCentred(QPainter& painter, const QFont& font, qreal centre, qreal baseline, const QString& text)
{
    painter.setFont(font);
    // drawText starts at the left end of the baseline, so half the measured width comes off the
    // centre: a text 100 units wide centred on 79 starts at 29.
    painter.drawText(QPointF(centre - QFontMetricsF(font).horizontalAdvance(text) / 2, baseline), text);
}

// The wizard's side: the program's name over a purple-to-teal gradient, three servers.
void DrawSide(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 160, 0);
    gradient.setColorAt(0, QColor(128, 0, 128));
    gradient.setColorAt(1, QColor(0, 128, 128));
    painter.fillRect(QRectF(0, 0, 160, 390), gradient);

    painter.setPen(Qt::white);
    DrawCentred(painter, Sans(20, QFont::Bold), 79, 58, QStringLiteral("Tessaline"));
    DrawCentred(painter, Sans(13), 79.5, 82.5, QStringLiteral("Migration Sizer"));
    DrawCentred(painter, Sans(11), 79.5, 356.5, QStringLiteral("cc:Mail \u2192 Domino"));

    const QColor lights[] = {QColor(124, 252, 0), QColor(124, 252, 0), QColor(255, 165, 0)};
    // Without this the white pen of the texts would outline the boxes and their lights.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Tops fall at 150, 182 and 214; with boxes 26 high that leaves gaps of 6.
        const qreal top = 150 + 32 * i;
        painter.setBrush(QColor(243, 243, 247, 230));
        painter.drawRoundedRect(QRectF(25, top, 110, 26), 4, 4);
        painter.fillRect(QRectF(35, top + 9, 61, 8), QColor(0, 77, 77));
        painter.setBrush(lights[i]);
        painter.drawEllipse(QPointF(117.5, top + 13), 3.5, 3.5);
    }
}

// The welcome page's title.
void DrawTitle(QPainter& painter)
{
    painter.fillRect(QRectF(0, 0, 528, 238), Qt::white);
    const QFont serif = PixelFont(QStringLiteral("DejaVu Serif"), 49, QFont::Bold);
    painter.setFont(serif);
    painter.setPen(QColor(208, 0, 0));
    painter.drawText(QPointF(18, 65.5), QStringLiteral("Tessaline"));
    painter.drawText(QPointF(18, 126), QStringLiteral("Migration Sizer"));
    painter.setFont(Sans(17, QFont::Bold));
    painter.setPen(QColor(96, 0, 0));
    painter.drawText(QPointF(22, 165.5), QStringLiteral("for cc:Mail to Domino"));
    const QFont version = Sans(15);
    const QString text = QStringLiteral("Version 1.0");
    painter.setFont(version);
    painter.setPen(Qt::black);
    // Aligned by its right end, which stays at 506 however wide the font makes the text: 90 units
    // wide, it starts at 416.
    painter.drawText(QPointF(506 - QFontMetricsF(version).horizontalAdvance(text), 219.5), text);
}

// The vendor's logo.
void DrawLogo(QPainter& painter)
{
    painter.fillRect(QRectF(0, 0, 126, 34), Qt::white);
    painter.setPen(QColor(192, 0, 0));
    DrawCentred(painter, Sans(24, QFont::Bold), 63, 24.5, QStringLiteral("ORVANE"));
}

}

const ProgramPicture* ProgramPicture::Find(const QString& name)
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and the caller must not delete it. Names match exactly, including case.
    static const ProgramPicture side{{160, 390}, DrawSide};
    static const ProgramPicture title{{528, 238}, DrawTitle};
    static const ProgramPicture logo{{126, 34}, DrawLogo};
    if (name == QLatin1String("side"))
        return &side;
    if (name == QLatin1String("title"))
        return &title;
    if (name == QLatin1String("logo"))
        return &logo;
    return nullptr;
}
