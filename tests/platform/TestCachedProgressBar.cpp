#include "TestClassRegistry.h"
#include "platform/ui/CachedProgressBar.h"

#include <QDialog>
#include <QTest>

class TestCachedProgressBar : public QObject {
    Q_OBJECT
private slots:
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
};

void TestCachedProgressBar::looksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("part way") << 57 << true;
    QTest::newRow("full") << 100 << true;
    QTest::newRow("disabled") << 30 << false;
}

// Side by side on one window: the bar drawn by the style each time and the
// cached one, painted twice so that the second paint comes from the cache.
void TestCachedProgressBar::looksAsTheStyleDrawsIt()
{
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QDialog window;
    window.resize(520, 60);
    QProgressBar plain(&window);
    CachedProgressBar cached(&window);
    for (QProgressBar* bar : {&plain, static_cast<QProgressBar*>(&cached)}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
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

SIZER_TEST_CLASS(TestCachedProgressBar)
#include "TestCachedProgressBar.moc"
