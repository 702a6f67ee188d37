#include "TestClassRegistry.h"
#include "platform/ui/CachedLabel.h"

#include <QDialog>
#include <QTest>

namespace {

// A label drawn by Qt each time beside the cached one, alike in all else.
struct SideBySide {
    QDialog window;
    QLabel plain{&window};
    CachedLabel cached{&window};

    SideBySide()
    {
        window.resize(520, 60);
        plain.setGeometry(10, 10, 236, 23);
        cached.setGeometry(270, 10, 236, 23);
    }
    template <typename F>
    void Both(F change)
    {
        change(plain);
        change(static_cast<QLabel&>(cached));
    }
    QImage Plain() { return window.grab(plain.geometry()).toImage(); }
    QImage Cached() { return window.grab(cached.geometry()).toImage(); }
};

}

class TestCachedLabel : public QObject {
    Q_OBJECT
private slots:
    void looksAsTheLabelDrawsIt_data();
    void looksAsTheLabelDrawsIt();
    void drawsAnewWhenItsLookChanges();
};

void TestCachedLabel::looksAsTheLabelDrawsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("rightAligned");
    QTest::newRow("status") << QStringLiteral("Parsing Directory Info") << true << false;
    QTest::newRow("empty") << QString() << true << false;
    QTest::newRow("disabled") << QStringLiteral("Finished") << false << false;
    QTest::newRow("right-aligned") << QStringLiteral("Finished") << true << true;
    QTest::newRow("wider than the label") << QStringLiteral("Collecting Message Information, and more besides")
                                          << true << false;
}

// Painted twice, so that the second paint comes from the cache.
void TestCachedLabel::looksAsTheLabelDrawsIt()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, rightAligned);
    SideBySide labels;
    labels.Both([&](QLabel& label) {
        label.setText(text);
        label.setEnabled(enabled);
        if (rightAligned)
            label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    });
    labels.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&labels.window));
    const QImage expected = labels.Plain();
    QCOMPARE(labels.Cached(), expected);
    QCOMPARE(labels.Cached(), expected);
}

// A drawing kept for one look is never shown for another.
void TestCachedLabel::drawsAnewWhenItsLookChanges()
{
    SideBySide labels;
    labels.Both([](QLabel& label) { label.setText(QStringLiteral("Opening Session to Post Office")); });
    labels.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&labels.window));
    QImage before = labels.Cached();
    QCOMPARE(before, labels.Plain());

    const std::function<void(QLabel&)> changes[] = {
        [](QLabel& label) { label.setText(QStringLiteral("Finished")); },
        [](QLabel& label) {
            QFont font = label.font();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            label.setFont(font);
        },
        [](QLabel& label) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::Window, Qt::yellow);
            palette.setColor(QPalette::WindowText, Qt::darkBlue);
            label.setPalette(palette);
        },
        [](QLabel& label) { label.resize(label.width() - 40, label.height()); },
    };
    for (const auto& change : changes) {
        labels.Both(change);
        const QImage expected = labels.Plain();
        QVERIFY(expected != before);
        QCOMPARE(labels.Cached(), expected);
        before = expected;
    }
}

SIZER_TEST_CLASS(TestCachedLabel)
#include "TestCachedLabel.moc"
