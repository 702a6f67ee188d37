/*
 * Compares CachedLabel pixel by pixel with a plain QLabel that has the same settings, so no
 * reference pictures have to be kept. SideBySide holds both labels in one window, applies changes
 * to the two alike and grabs each as an image. The tests grab the cached label more than once or
 * change something between grabs, because a stale drawing can only show after an earlier paint.
 */
#include "TestClassRegistry.h"
#include "platform/ui/CachedLabel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTest>

namespace {

// A label drawn by Qt each time beside the cached one, alike in all else.
struct SideBySide {
    // Has to stay the first member. Members are destroyed in reverse order, so the labels go first
    // and take themselves off the window's child list; a window destroyed before them would delete
    // labels that were never allocated with new.
    QDialog window;
    QLabel plain{&window};
    CachedLabel cached{&window};

    SideBySide()
    {
        window.resize(520, 60);
        plain.setGeometry(10, 10, 236, 23);
        // Same size and height as the plain label, as images of different sizes never compare
        // equal, and far enough right not to overlap it: the other ends at x = 246.
        cached.setGeometry(270, 10, 236, 23);
    }
    template <typename F>
    void Both(F change)
    {
        change(plain);
        change(static_cast<QLabel&>(cached));
    }
    // Grabs the label's area out of the window and not the label alone, so the window's background
    // behind the text is part of the comparison.
    QImage Plain() { return window.grab(plain.geometry()).toImage(); }
    QImage Cached() { return window.grab(cached.geometry()).toImage(); }
};

using Setup = void (*)(SideBySide&);

}

// Needed for Setup to serve as a column type in the data table, and has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestCachedLabel : public QObject {
    Q_OBJECT
private slots:
    void looksAsTheLabelDrawsIt_data();
    void looksAsTheLabelDrawsIt();
    void looksAsTheLabelDrawsItInItsWindow_data();
    void looksAsTheLabelDrawsItInItsWindow();
    void drawsAnewWhenItsLookChanges();
    void drawsAnewWhenTheCacheLetItGo();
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

void TestCachedLabel::looksAsTheLabelDrawsItInItsWindow_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("inactive");
    const Setup windowColours = [](SideBySide& s) {
        QPalette palette = s.window.palette();
        palette.setColor(QPalette::WindowText, Qt::darkBlue);
        palette.setColor(QPalette::Window, QColor(0xf0, 0xe8, 0xd0));
        s.window.setPalette(palette);
    };
    const Setup inactiveColours = [](SideBySide& s) {
        QPalette palette = s.window.palette();
        // The two states differ just in text colour, so a drawing kept from the active window
        // would show black where red is due.
        palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
        s.window.setPalette(palette);
    };
    QTest::newRow("the window's colours") << windowColours << false;
    QTest::newRow("the window's colours when it is inactive") << inactiveColours << true;
    // The lambda is turned into a function pointer, the exact type of the column. That works only
    // without captures, so a row gets its labels through the argument.
    QTest::newRow("the window's font") << Setup([](SideBySide& s) {
        QFont font = s.window.font();
        font.setPointSizeF(font.pointSizeF() * 1.4);
        font.setItalic(true);
        s.window.setFont(font);
    }) << false;
    QTest::newRow("right to left") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) { label.setLayoutDirection(Qt::RightToLeft); });
    }) << false;
    QTest::newRow("wrapped") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) {
            label.setWordWrap(true);
            label.setText(QStringLiteral("Collecting Message Information and a good deal more"));
        });
    }) << false;
    QTest::newRow("a link") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) { label.setText(QStringLiteral("<a href=\"x\">link</a> text")); });
    }) << false;
    // What a kept drawing cannot show: the label draws as any label does.
    QTest::newRow("a mnemonic") << Setup([](SideBySide& s) {
        // The window owns the field and deletes it. At y = 60 it lies just below the 60 pixel high
        // window, outside both grabbed areas. It is there as a buddy, which makes QLabel treat the
        // & as a mnemonic.
        auto* edit = new QLineEdit(&s.window);
        edit->setGeometry(10, 60, 50, 20);
        s.Both([edit](QLabel& label) {
            label.setText(QStringLiteral("&Name of the office"));
            label.setBuddy(edit);
        });
    }) << false;
    QTest::newRow("a selection") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) {
            // A selection can be set only once the text is selectable, so the flag goes first.
            // Seven characters from position 0 select "Parsing" in the text given by the test.
            label.setTextInteractionFlags(Qt::TextSelectableByMouse);
            label.setSelection(0, 7);
        });
    }) << false;
    QTest::newRow("a background of its own") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::Window, Qt::yellow);
            label.setPalette(palette);
            // A label does not fill its own background by default, so without this the yellow
            // would not be seen.
            label.setAutoFillBackground(true);
        });
    }) << false;
    QTest::newRow("a style sheet of its own") << Setup([](SideBySide& s) {
        s.Both([](QLabel& label) { label.setStyleSheet(QStringLiteral("color: green; background: white")); });
    }) << false;
    QTest::newRow("the window's style sheet") << Setup([](SideBySide& s) {
        s.window.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    }) << false;
    QTest::newRow("a picture") << Setup([](SideBySide& s) {
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        s.Both([&](QLabel& label) { label.setPixmap(picture); });
    }) << false;
}

// Drawn once while the window is active and once in the state of the row.
void TestCachedLabel::looksAsTheLabelDrawsItInItsWindow()
{
    QFETCH(Setup, setup);
    QFETCH(bool, inactive);
    SideBySide labels;
    labels.Both([](QLabel& label) { label.setText(QStringLiteral("Parsing Directory Info")); });
    setup(labels);
    labels.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&labels.window));
    // Besides comparing, this paints the cached label while the window is active, so a drawing for
    // that state may already be kept when the window turns inactive.
    QCOMPARE(labels.Cached(), labels.Plain());
    // Declared outside the block so that it lives until the end of the test; destroyed earlier, it
    // could hand activation back to the window with the labels.
    QWidget other;
    if (inactive) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!labels.window.isActiveWindow());
    }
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
    // The changes add up: the last one narrows a label that already has the new text, font and
    // colours.
    for (const auto& change : changes) {
        labels.Both(change);
        const QImage expected = labels.Plain();
        // Makes sure the change can be seen at all; otherwise an outdated drawing would pass the
        // next comparison.
        QVERIFY(expected != before);
        QCOMPARE(labels.Cached(), expected);
        before = expected;
    }
}

// The pixmap cache may let a drawing go at any time: it is made again.
void TestCachedLabel::drawsAnewWhenTheCacheLetItGo()
{
    SideBySide labels;
    labels.Both([](QLabel& label) { label.setText(QStringLiteral("Finished")); });
    labels.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&labels.window));
    const QImage expected = labels.Plain();
    QCOMPARE(labels.Cached(), expected);
    // Empties the pixmap cache of the whole application, after the first comparison has given the
    // label the chance to store its drawing there.
    QPixmapCache::clear();
    QCOMPARE(labels.Cached(), expected);
}

SIZER_TEST_CLASS(TestCachedLabel)
#include "TestCachedLabel.moc"
