#include "TestClassRegistry.h"
#include "platform/ui/PictureLabel.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <QWidget>

namespace {

// What the label paints into a picture of its size at the device pixel ratio.
QImage Painted(QWidget& label, qreal ratio)
{
    QImage image(label.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::gray);
    label.render(&image);
    return image;
}

// The picture drawn straight into an image at a device pixel ratio, as a reference.
QImage Drawn(const QString& path, QSize size, qreal ratio)
{
    QPicture picture;
    if (!picture.load(path))
        return {};
    const QRect bounds = picture.boundingRect();
    QImage image(size * ratio, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() * ratio / bounds.width(), size.height() * ratio / bounds.height());
    painter.drawPicture(0, 0, picture);
    return image;
}

bool Near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 12 && qAbs(qGreen(pixel) - expected.green()) <= 12
        && qAbs(qBlue(pixel) - expected.blue()) <= 12;
}

int CountNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Near(image.pixel(x, y), colour);
    return count;
}

}

class TestPictureLabel : public QObject {
    Q_OBJECT
private slots:
    void stretchesItsDrawingOverTheControl_data();
    void stretchesItsDrawingOverTheControl();
    void drawsAtTheDevicePixels_data();
    void drawsAtTheDevicePixels();
    void storedBitmapShowsTheDrawing_data();
    void storedBitmapShowsTheDrawing();
    void anUnknownPictureLeavesTheLabelEmpty_data();
    void anUnknownPictureLeavesTheLabelEmpty();
};

// Each picture covers its whole control, whatever size the control was given,
// with its corners and its text colour where the picture has them.
void TestPictureLabel::stretchesItsDrawingOverTheControl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("placed");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("topRight");
    QTest::addColumn<QColor>("bottomLeft");
    QTest::addColumn<QColor>("text");

    const QColor purple(128, 0, 128);
    const QColor teal(0, 128, 128);
    QTest::newRow("title") << ":/images/title.pic" << QSize(396, 193) << QColor(Qt::white) << QColor(Qt::white)
                           << QColor(Qt::white) << QColor(208, 0, 0);
    QTest::newRow("title, placed otherwise") << ":/images/title.pic" << QSize(300, 150) << QColor(Qt::white) << QColor(Qt::white)
                                             << QColor(Qt::white) << QColor(208, 0, 0);
    QTest::newRow("side") << ":/images/side.pic" << QSize(120, 245) << purple << teal << purple << QColor(Qt::white);
    QTest::newRow("side, larger font") << ":/images/side.pic" << QSize(160, 326) << purple << teal << purple << QColor(Qt::white);
    QTest::newRow("logo") << ":/images/logo.pic" << QSize(63, 15) << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::white)
                          << QColor(192, 0, 0);
}

void TestPictureLabel::stretchesItsDrawingOverTheControl()
{
    QFETCH(QString, path);
    QFETCH(QSize, placed);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, topRight);
    QFETCH(QColor, bottomLeft);
    QFETCH(QColor, text);

    QWidget window;
    window.resize(500, 400);
    auto* label = new PictureLabel(path, &window);
    label->resize(placed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(label->HasPicture());

    const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), placed * label->devicePixelRatioF());
    QVERIFY(Near(painted.pixel(0, 0), topLeft));
    QVERIFY(Near(painted.pixel(painted.width() - 1, 0), topRight));
    QVERIFY(Near(painted.pixel(0, painted.height() - 1), bottomLeft));
    // The text takes a visible share of the picture.
    QVERIFY(CountNear(painted, text) > placed.width() * placed.height() / 200);
}

// At 150 % and 200 % the picture is drawn at the screen's pixels, not enlarged
// from a small one: it paints what the drawing makes straight at that size,
// and that has detail which the enlarged 100 % picture lacks.
void TestPictureLabel::drawsAtTheDevicePixels_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("placed");
    QTest::addColumn<qreal>("ratio");

    for (qreal ratio : {1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("title" + at) << ":/images/title.pic" << QSize(396, 193) << ratio;
        QTest::newRow("side" + at) << ":/images/side.pic" << QSize(120, 245) << ratio;
        QTest::newRow("logo" + at) << ":/images/logo.pic" << QSize(63, 15) << ratio;
    }
}

void TestPictureLabel::drawsAtTheDevicePixels()
{
    QFETCH(QString, path);
    QFETCH(QSize, placed);
    QFETCH(qreal, ratio);

    PictureLabel label(path, nullptr);
    label.resize(placed);
    const QImage painted = Painted(label, ratio);
    const QImage direct = Drawn(path, placed, ratio);
    QCOMPARE(painted.size(), direct.size());
    // Alike but for the rounding of an edge here and there; at 150 % the last
    // row and column of pixels are only partly the picture's.
    int unlike = 0;
    for (int y = 0; y < direct.height() - 1; ++y)
        for (int x = 0; x < direct.width() - 1; ++x)
            unlike += !Near(painted.pixel(x, y), direct.pixel(x, y));
    QVERIFY2(unlike <= direct.width() * direct.height() / 1000, qPrintable(QString::number(unlike)));

    const QImage enlarged = Drawn(path, placed, 1.0).scaled(direct.size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            differing += !Near(direct.pixel(x, y), enlarged.pixel(x, y));
    QVERIFY2(differing > direct.width() * direct.height() / 400, qPrintable(QString::number(differing)));
}

// At the size a 100 % screen shows a picture with the default font, the label
// shows the bitmap stored beside the drawing, and that is the drawing made at
// those pixels, at every paint.
void TestPictureLabel::storedBitmapShowsTheDrawing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("title") << ":/images/title.pic";
    QTest::newRow("side") << ":/images/side.pic";
    QTest::newRow("logo") << ":/images/logo.pic";
}

void TestPictureLabel::storedBitmapShowsTheDrawing()
{
    QFETCH(QString, path);

    QString name = path;
    name.replace(name.size() - 4, 4, QStringLiteral(".rgb32"));
    QFile stored(name);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    qint32 size[2] = {};
    QCOMPARE(stored.read(reinterpret_cast<char*>(size), sizeof size), qint64(sizeof size));
    const QSize placed(size[0], size[1]);
    QVERIFY(!placed.isEmpty());
    QCOMPARE(stored.size(), qint64(sizeof size) + qint64(placed.width()) * placed.height() * 4);
    PictureLabel label(path, nullptr);
    label.resize(placed);
    const QImage painted = Painted(label, 1.0);
    const QImage direct = Drawn(path, placed, 1.0);
    QCOMPARE(painted.size(), direct.size());
    int unlike = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            unlike += !Near(painted.pixel(x, y), direct.pixel(x, y));
    QCOMPARE(unlike, 0);
    // Painted again once its pages have gone back to the system: read afresh, the same.
    QCOMPARE(Painted(label, 1.0), painted);
}

// A missing picture, or a file that is none, leaves the label as a plain empty one.
void TestPictureLabel::anUnknownPictureLeavesTheLabelEmpty_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << ":/images/none.pic";
    QTest::newRow("not a picture") << ":/images/app_icon.argb32";
}

void TestPictureLabel::anUnknownPictureLeavesTheLabelEmpty()
{
    QFETCH(QString, path);
    QWidget window;
    window.resize(100, 100);
    auto* label = new PictureLabel(path, &window);
    label->resize(40, 40);
    auto* plain = new QLabel(&window);
    plain->setGeometry(50, 0, 40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!label->HasPicture());
    QVERIFY(label->grab().toImage() == plain->grab().toImage());
}

SIZER_TEST_CLASS(TestPictureLabel)
#include "TestPictureLabel.moc"
