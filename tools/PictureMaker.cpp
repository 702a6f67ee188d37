// Writes the program's pictures into a directory, for the build's resources:
// each as a vector picture (QPicture) of gradients, shapes and text as
// outlines, which the program draws sharp at any screen scale without loading
// a font; and as a bitmap of 32-bit pixels at the size a 100 % screen shows
// it with the default font of this machine, which it shows without decoding
// or scaling anything.
// It also stores the program's icon from its PNG file as 32-bit pixels
// (app_icon.argb32), which the program shows without an image reader.
// Usage: picture-maker <directory> <icon.png>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <cstdio>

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

// Text as outlines: showing the picture then needs no font.
void DrawText(QPainter& painter, const QFont& font, QPointF baseline, const QString& text, const QColor& colour)
{
    QPainterPath outline;
    outline.addText(baseline, font, text);
    painter.fillPath(outline, colour);
}

void DrawCentred(QPainter& painter, const QFont& font, qreal centre, qreal baseline, const QString& text,
                 const QColor& colour)
{
    DrawText(painter, font, QPointF(centre - QFontMetricsF(font).horizontalAdvance(text) / 2, baseline), text, colour);
}

// The wizard's side: the program's name over a purple-to-teal gradient, three servers.
void DrawSide(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 160, 0);
    gradient.setColorAt(0, QColor(128, 0, 128));
    gradient.setColorAt(1, QColor(0, 128, 128));
    painter.fillRect(QRectF(0, 0, 160, 390), gradient);

    DrawCentred(painter, Sans(20, QFont::Bold), 79, 58, QStringLiteral("Tessaline"), Qt::white);
    DrawCentred(painter, Sans(13), 79.5, 82.5, QStringLiteral("Migration Sizer"), Qt::white);
    DrawCentred(painter, Sans(11), 79.5, 356.5, QStringLiteral("cc:Mail \u2192 Domino"), Qt::white);

    const QColor lights[] = {QColor(124, 252, 0), QColor(124, 252, 0), QColor(255, 165, 0)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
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
    const QColor red(208, 0, 0);
    DrawText(painter, serif, QPointF(18, 65.5), QStringLiteral("Tessaline"), red);
    DrawText(painter, serif, QPointF(18, 126), QStringLiteral("Migration Sizer"), red);
    DrawText(painter, Sans(17, QFont::Bold), QPointF(22, 165.5), QStringLiteral("for cc:Mail to Domino"),
             QColor(96, 0, 0));
    const QFont version = Sans(15);
    const QString text = QStringLiteral("Version 1.0");
    DrawText(painter, version, QPointF(506 - QFontMetricsF(version).horizontalAdvance(text), 219.5), text, Qt::black);
}

// The vendor's logo.
void DrawLogo(QPainter& painter)
{
    painter.fillRect(QRectF(0, 0, 126, 34), Qt::white);
    DrawCentred(painter, Sans(24, QFont::Bold), 63, 24.5, QStringLiteral("ORVANE"), QColor(192, 0, 0));
}

struct Drawing {
    const char* name;
    QSize size; // the picture's own units, which a control stretches over itself
    QRect control; // its control in dialog units, as the dialog tables place it
    void (*draw)(QPainter& painter);
};

// The control's pixels with the program's font, as DialogBuilder converts dialog units.
QSize Shown(const QRect& control)
{
    const QFontMetricsF metrics(QGuiApplication::font());
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double x = metrics.horizontalAdvance(sample) / sample.size();
    const double y = metrics.height();
    return {qRound((control.x() + control.width()) * x / 4) - qRound(control.x() * x / 4),
            qRound((control.y() + control.height()) * y / 8) - qRound(control.y() * y / 8)};
}

bool Save(const QByteArray& data, const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

// Its width and height as two 32-bit numbers in the machine's order, then its pixels.
QByteArray Stored(const QImage& bitmap)
{
    const qint32 size[] = {bitmap.width(), bitmap.height()};
    return QByteArray(reinterpret_cast<const char*>(size), sizeof size)
        + QByteArray(reinterpret_cast<const char*>(bitmap.constBits()), bitmap.sizeInBytes());
}

// The picture replayed into a bitmap of pixels as a picture label paints it.
QImage Bitmap(const QPicture& picture, QSize pixels)
{
    QImage bitmap(pixels, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / qreal(picture.boundingRect().width()),
                  pixels.height() / qreal(picture.boundingRect().height()));
    painter.drawPicture(0, 0, picture);
    return bitmap;
}

}

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <directory> <icon.png>\n", argv[0]);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const Drawing drawings[] = {{"side", {160, 390}, {7, 7, 80, 151}, DrawSide},
                                {"title", {528, 238}, {7, 7, 264, 119}, DrawTitle},
                                {"logo", {126, 34}, {7, 169, 42, 9}, DrawLogo}};
    for (const Drawing& drawing : drawings) {
        QPicture picture;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.draw(painter);
        painter.end();
        picture.setBoundingRect(QRect(QPoint(), drawing.size));
        const QString base = directory.filePath(QLatin1String(drawing.name));
        if (!picture.save(base + QStringLiteral(".pic"))
            || !Save(Stored(Bitmap(picture, Shown(drawing.control))), base + QStringLiteral(".rgb32"))) {
            std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(base));
            return 1;
        }
    }
    const QImage icon(QString::fromLocal8Bit(argv[2]), "png");
    if (icon.isNull()
        || !Save(Stored(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
                 directory.filePath(QStringLiteral("app_icon.argb32")))) {
        std::fprintf(stderr, "picture-maker: cannot store the icon %s\n", argv[2]);
        return 1;
    }
    return 0;
}
