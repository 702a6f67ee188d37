#include "TestClassRegistry.h"
#include "platform/ui/CachedProgressBar.h"

#include <QDialog>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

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
    QDialog window;
    window.resize(520, 60);
    QProgressBar plain(&window);
    CachedProgressBar cached(&window);
    for (QProgressBar* bar : {&plain, static_cast<QProgressBar*>(&cached)}) {
        bar->setRange(0, 100);
        bar->setTextVisible(textVisible);
        bar->setValue(value);
        bar->setEnabled(enabled);
    }
    plain.setGeometry(10, 10, 236, 23);
    cached.setGeometry(270, 10, 236, 23);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage expected = window.grab(plain.geometry()).toImage();
    QCOMPARE(window.grab(cached.geometry()).toImage(), expected);
    QCOMPARE(window.grab(cached.geometry()).toImage(), expected);
}

// A drawing kept for one style is not shown for a bar of another.
void TestCachedProgressBar::drawsAnewForAnotherStyle()
{
    // Made before the bars, so that it outlives them.
    const QString other = QStyleFactory::keys().contains(QStringLiteral("Windows")) ? QStringLiteral("Windows")
                                                                                      : QStyleFactory::keys().last();
    std::unique_ptr<QStyle> style(QStyleFactory::create(other));
    QVERIFY(style);
    QDialog window;
    window.resize(520, 60);
    QProgressBar plain(&window);
    CachedProgressBar cached(&window);
    for (QProgressBar* bar : {&plain, static_cast<QProgressBar*>(&cached)}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        bar->setValue(57);
    }
    plain.setGeometry(10, 10, 236, 23);
    cached.setGeometry(270, 10, 236, 23);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage first = window.grab(cached.geometry()).toImage();

    plain.setStyle(style.get());
    cached.setStyle(style.get());
    const QImage expected = window.grab(plain.geometry()).toImage();
    if (expected == first)
        QSKIP("the other style draws the bar alike");
    QCOMPARE(window.grab(cached.geometry()).toImage(), expected);
}

SIZER_TEST_CLASS(TestCachedProgressBar)
#include "TestCachedProgressBar.moc"
