#include "TestClassRegistry.h"
#include "platform/ui/CachedProgressBar.h"

#include <QDialog>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

// The bar drawn by the style each time beside the cached one, alike in all else.
struct SideBySide {
    QDialog window;
    QProgressBar plain{&window};
    CachedProgressBar cached{&window};

    SideBySide(int value, bool textVisible)
    {
        window.resize(520, 60);
        for (QProgressBar* bar : {&plain, static_cast<QProgressBar*>(&cached)}) {
            bar->setRange(0, 100);
            bar->setTextVisible(textVisible);
            bar->setValue(value);
        }
        plain.setGeometry(10, 10, 236, 23);
        cached.setGeometry(270, 10, 236, 23);
    }
    QImage Plain() { return window.grab(plain.geometry()).toImage(); }
    QImage Cached() { return window.grab(cached.geometry()).toImage(); }
};

}

class TestCachedProgressBar : public QObject {
    Q_OBJECT
private slots:
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
    void drawsAnewForAnotherStyle();
};

void TestCachedProgressBar::looksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("textVisible");
    QTest::newRow("empty") << 0 << true << false;
    QTest::newRow("part way") << 57 << true << false;
    QTest::newRow("full") << 100 << true << false;
    QTest::newRow("disabled") << 30 << false << false;
    QTest::newRow("with its text") << 57 << true << true;
    QTest::newRow("with its text, disabled") << 30 << false << true;
}

// Side by side on one window: the bar drawn by the style each time and the
// cached one, painted twice so that the second paint comes from the cache.
void TestCachedProgressBar::looksAsTheStyleDrawsIt()
{
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(bool, textVisible);
    SideBySide bars(value, textVisible);
    bars.plain.setEnabled(enabled);
    bars.cached.setEnabled(enabled);
    bars.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bars.window));
    const QImage expected = bars.Plain();
    QCOMPARE(bars.Cached(), expected);
    QCOMPARE(bars.Cached(), expected);
}

// A drawing kept for one style is not shown for a bar of another.
void TestCachedProgressBar::drawsAnewForAnotherStyle()
{
    // Made before the bars, so that it outlives them.
    const QString other = QStyleFactory::keys().contains(QStringLiteral("Windows")) ? QStringLiteral("Windows")
                                                                                      : QStyleFactory::keys().last();
    std::unique_ptr<QStyle> style(QStyleFactory::create(other));
    QVERIFY(style);
    SideBySide bars(57, false);
    bars.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bars.window));
    const QImage first = bars.Cached();

    bars.plain.setStyle(style.get());
    bars.cached.setStyle(style.get());
    const QImage expected = bars.Plain();
    if (expected == first)
        QSKIP("the other style draws the bar alike");
    QCOMPARE(bars.Cached(), expected);
}

SIZER_TEST_CLASS(TestCachedProgressBar)
#include "TestCachedProgressBar.moc"
