/*
 * Checks that a PictureLabel, built from a picture path, a planned size and a device pixel ratio,
 * shows the same pixels as a plain QLabel that scales its contents. Each data row builds both
 * labels in separate windows, gives them the same placed size and compares screen grabs once both
 * windows are exposed. A second test covers a path with no picture behind it.
 */
#include "TestClassRegistry.h"
#include "platform/ui/PictureLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QWidget>

class TestPictureLabel : public QObject {
    Q_OBJECT
private slots:
    void paintsAsAStretchedLabel_data();
    void paintsAsAStretchedLabel();
    void aMissingPictureLeavesTheLabelEmpty();
};

// The label prepared beside the main thread paints what a plain label that
// stretches the same picture paints, whether it was placed as planned or not.
void TestPictureLabel::paintsAsAStretchedLabel_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("planned");
    QTest::addColumn<QSize>("placed");

    QTest::newRow("title, as planned") << ":/images/title.png" << QSize(396, 193) << QSize(396, 193);
    QTest::newRow("side, as planned") << ":/images/side.png" << QSize(120, 245) << QSize(120, 245);
    QTest::newRow("logo, enlarged") << ":/images/logo_small.png" << QSize(63, 15) << QSize(63, 15);
    // The size given at construction differs from the final one here, so a picture prepared for
    // 396 x 193 must still come out right at 300 x 150.
    QTest::newRow("placed otherwise") << ":/images/title.png" << QSize(396, 193) << QSize(300, 150);
}

void TestPictureLabel::paintsAsAStretchedLabel()
{
    QFETCH(QString, path);
    QFETCH(QSize, planned);
    QFETCH(QSize, placed);

    QWidget window;
    window.resize(500, 300);
    // The window owns the label and, being on the stack, deletes it when the test returns, even
    // after a failed check.
    auto* prepared = new PictureLabel(path, planned, window.devicePixelRatioF(), &window);
    prepared->resize(placed);
    QWidget reference;
    reference.resize(500, 300);
    auto* plain = new QLabel(&reference);
    plain->setPixmap(QPixmap(path));
    plain->setScaledContents(true);
    plain->resize(placed);
    window.show();
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&reference));

    // Without this check, two empty labels would compare as equal and a wrong path would pass.
    QVERIFY(!prepared->pixmap().isNull());
    // Both grabs go to one format without alpha, so that the comparison is about visible colours
    // alone.
    const QImage expected = plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage actual = prepared->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(actual == expected);
}

void TestPictureLabel::aMissingPictureLeavesTheLabelEmpty()
{
    QWidget window;
    auto* prepared = new PictureLabel(QStringLiteral(":/images/none.png"), QSize(40, 40), 1.0, &window);
    prepared->resize(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(prepared->pixmap().isNull());
}

SIZER_TEST_CLASS(TestPictureLabel)
#include "TestPictureLabel.moc"
