/*
 * Checks what CGradientTitle paints by grabbing the widget, which needs no visible window, and
 * reading the pixels. The layout tests turn a caption into the list of columns that hold text,
 * through Render() and TextColumns(), and so check positions instead of glyph shapes. The last
 * test compares whole images of two bands that differ only in when their caption was set.
 */
#include "TestClassRegistry.h"
#include "wizard/ui/CGradientTitle.h"

#include <QImage>
#include <QTest>

namespace {

QImage Render(const QString& text, int width, int height = 24)
{
    CGradientTitle band;
    band.resize(width, height);
    band.SetText(text);
    return band.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Text pixels are white or blended towards white; the band itself never has
// green and blue both above 128.
bool IsText(QRgb pixel)
{
    // Faint glyph edges do not count: half way from the band's (64, 64, 128) to white, green is
    // about 159, which is below the limit.
    return qGreen(pixel) > 160 && qBlue(pixel) > 160;
}

// The columns come in ascending order and without duplicates, so first() and last() are the left
// and right edges of the text.
QList<int> TextColumns(const QImage& image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (IsText(image.pixel(x, y))) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

}

class TestGradientTitle : public QObject {
    Q_OBJECT
private slots:
    void columnsRunFromTealToPurple_data();
    void columnsRunFromTealToPurple();
    void emptyTextFillsWithTheButtonFace();
    void tabSendsTheSecondPartToTheRightEnd();
    void leadingTabIsNoSeparator();
    void firstCaptionPaintsAsALaterOne_data();
    void firstCaptionPaintsAsALaterOne();
};

void TestGradientTitle::columnsRunFromTealToPurple_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");
    // The expected values agree with red = column * 128 / width and green = 128 minus that, both
    // cut to whole numbers. Column 127 of 128 gives 127 and 1; column 255 of 256 gives 127.5,
    // hence 127 and 0.
    QTest::newRow("128 wide, first") << 128 << 0 << QColor(0, 128, 128);
    QTest::newRow("128 wide, last") << 128 << 127 << QColor(127, 1, 128);
    QTest::newRow("256 wide, middle") << 256 << 128 << QColor(64, 64, 128);
    QTest::newRow("256 wide, last") << 256 << 255 << QColor(127, 0, 128);
    QTest::newRow("455 wide, first") << 455 << 0 << QColor(0, 128, 128);
    QTest::newRow("455 wide, last") << 455 << 454 << QColor(127, 0, 128);
}

void TestGradientTitle::columnsRunFromTealToPurple()
{
    QFETCH(int, width);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    // A blank caption draws the band without any glyph.
    const QImage image = Render(QStringLiteral(" "), width);
    QCOMPARE(image.width(), width);
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(QColor(image.pixel(column, y)), colour);
}

void TestGradientTitle::emptyTextFillsWithTheButtonFace()
{
    CGradientTitle band;
    band.resize(100, 20);
    const QImage image = band.grab().toImage();
    // A gradient would differ from the button face at one of these opposite corners at least, as
    // its ends have different colours.
    QCOMPARE(QColor(image.pixel(0, 0)), band.palette().button().color());
    QCOMPARE(QColor(image.pixel(99, 19)), band.palette().button().color());
}

void TestGradientTitle::tabSendsTheSecondPartToTheRightEnd()
{
    const int width = 400;
    const QList<int> columns = TextColumns(Render(QStringLiteral("Left\tRight"), width));
    // first() and last() need a list that is not empty, so this check has to come before them.
    QVERIFY(!columns.isEmpty());
    // The first part starts two pixels in; the second ends two pixels before the end.
    QVERIFY(columns.first() >= 2 && columns.first() < 6);
    // For 400 pixels the last text column must lie from 394 to 397, which leaves some room for the
    // space beside a glyph.
    QVERIFY(columns.last() < width - 2);
    QVERIFY(columns.last() >= width - 6);
    // Nothing is drawn in the wide gap between the two parts.
    const auto inGap = [](int x) { return x > 120 && x < 300; };
    QVERIFY(std::none_of(columns.begin(), columns.end(), inGap));
}

void TestGradientTitle::leadingTabIsNoSeparator()
{
    const int width = 400;
    const QList<int> columns = TextColumns(Render(QStringLiteral("\tWhole"), width));
    QVERIFY(!columns.isEmpty());
    // If the tab did separate, "Whole" would be the second part and end near column 397 instead of
    // in the left half.
    QVERIFY(columns.last() < width / 2);
}

void TestGradientTitle::firstCaptionPaintsAsALaterOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("caption") << "Tessaline Migration Sizer: cc:Mail to Domino" << 0;
    QTest::newRow("two parts") << "Solution List\tstep 9 of 9" << 0;
    QTest::newRow("larger font") << "Disk Storage" << 16;
}

// A caption set before the band's first paint, when its fonts are not yet
// used, paints as the same caption set after it.
void TestGradientTitle::firstCaptionPaintsAsALaterOne()
{
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFont font;
    // A size of 0 keeps the default font; setPointSize() accepts only sizes above zero.
    if (pointSize)
        font.setPointSize(pointSize);

    CGradientTitle first;
    first.setFont(font);
    first.resize(420, 26);
    first.SetText(text);
    const QImage drawnFirst = first.grab().toImage().convertToFormat(QImage::Format_RGB32);

    CGradientTitle itself;
    itself.setFont(font);
    itself.resize(420, 26);
    // This first paint happens before the caption is set, and its image is dropped. Without it
    // both bands would take the same path and the comparison would prove nothing.
    itself.grab();
    itself.SetText(text);
    const QImage drawnItself = itself.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Two blank images would also be equal, so the caption must first be seen to cover more than
    // 20 columns.
    QVERIFY(TextColumns(drawnItself).size() > 20);
    QVERIFY(drawnFirst == drawnItself);
}

SIZER_TEST_CLASS(TestGradientTitle)
#include "TestGradientTitle.moc"
