/*
 * Drives a real CParsingProgressDlg and inspects its label and bar as child widgets, found by the
 * object names that DialogBuilder gives for the dialog's ids. One test covers size, texts and the
 * limits of the bar; two count paint events through an event filter, because a change has to show
 * at once and an unchanged value must cost nothing; the last compares label widths between windows
 * with equal and with larger fonts. The tests do not spin the event loop themselves, so a paint
 * they count has happened inside one of the dialog's own calls.
 */
#include "TestClassRegistry.h"
#include "platform/ui/DialogBuilder.h"
#include "postoffice/ui/CParsingProgressDlg.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints as usual; true would
        // swallow the paint.
        return false;
    }
    int paints = 0;
};

}

class TestParsingProgressDlg : public QObject {
    Q_OBJECT
private slots:
    void layoutAndTexts();
    void paintsOnlyOnChange();
    void paintsTheBarOncePerMove();
    void statusFitsInEveryFont();
};

void TestParsingProgressDlg::layoutAndTexts()
{
    CParsingProgressDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Parsing Post Office"));
    // The expected size is converted for this very dialog instead of being written in pixels, so
    // the check does not depend on one machine's font.
    QCOMPARE(dlg.size(), DialogBuilder(&dlg).ToPixels(0, 0, 220, 49).size());
    QVERIFY(!dlg.isModal());
    auto* status = dlg.findChild<QLabel*>(DialogBuilder::ObjectName(CParsingProgressDlg::StatusId));
    auto* bar = dlg.findChild<QProgressBar*>(DialogBuilder::ObjectName(CParsingProgressDlg::ProgressBarId));
    QVERIFY(status && bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(dlg.Progress(), 0);
    QCOMPARE(dlg.StatusText(), QString());

    dlg.Show();
    QVERIFY(dlg.isVisible());
    dlg.SetStatusText(QStringLiteral("Collecting Message Information"));
    QCOMPARE(status->text(), QStringLiteral("Collecting Message Information"));
    // The longest status fits on its line inside the window.
    QVERIFY(status->width() >= status->sizeHint().width());
    QVERIFY(status->geometry().right() < dlg.width());
    dlg.SetProgress(95);
    QCOMPARE(bar->value(), 95);
    // QProgressBar ignores a value outside its range, so a plain setValue(140) would leave the bar
    // at 95. It reads 100 only if the position is limited before it reaches the bar.
    dlg.SetProgress(140);
    QCOMPARE(bar->value(), 100);
    dlg.Close();
    QVERIFY(!dlg.isVisible());
}

void TestParsingProgressDlg::paintsOnlyOnChange()
{
    CParsingProgressDlg dlg;
    PaintCounter counter;
    // A filter sees the events of its own object alone. Changes of the label or the bar count here
    // through the dialog's background, which Qt paints again beneath them.
    dlg.installEventFilter(&counter);
    dlg.Show();
    dlg.SetStatusText(QStringLiteral("Parsing Directory Info"));
    dlg.SetProgress(10);
    const int afterChanges = counter.paints;
    QVERIFY(afterChanges > 0);
    // Past 95 the bar stands still; a big directory must not repaint per entry.
    dlg.SetProgress(95);
    const int at95 = counter.paints;
    QVERIFY(at95 > afterChanges);
    for (int i = 0; i < 1000; ++i) {
        dlg.SetProgress(95);
        dlg.SetStatusText(QStringLiteral("Parsing Directory Info"));
    }
    QCOMPARE(counter.paints, at95);
    // A real move after the quiet stretch must still paint, so skipping equal values has not
    // stopped the updates altogether.
    dlg.SetProgress(100);
    QVERIFY(counter.paints > at95);
}

// Each move of the bar shows at once, and is drawn once: a read moves it ten
// times within its first entries.
void TestParsingProgressDlg::paintsTheBarOncePerMove()
{
    CParsingProgressDlg dlg;
    dlg.Show();
    auto* bar = dlg.findChild<QProgressBar*>(DialogBuilder::ObjectName(CParsingProgressDlg::ProgressBarId));
    QVERIFY(bar);
    PaintCounter counter;
    // Installed after Show, so that paints during the first display are not counted.
    bar->installEventFilter(&counter);
    for (int position = 10; position <= 100; position += 10) {
        const int before = counter.paints;
        dlg.SetProgress(position);
        // Exactly one more: a paint put off until later fails here just as a double one does.
        QCOMPARE(counter.paints, before + 1);
    }
}

// The measure of a status text is kept across windows, but never taken for
// another font's.
void TestParsingProgressDlg::statusFitsInEveryFont()
{
    const QString text = QStringLiteral("Collecting Message Information");
    CParsingProgressDlg plain;
    plain.Show();
    plain.SetStatusText(text);
    auto* plainStatus = plain.findChild<QLabel*>(DialogBuilder::ObjectName(CParsingProgressDlg::StatusId));
    QVERIFY(plainStatus);

    CParsingProgressDlg again;
    again.Show();
    again.SetStatusText(text);
    auto* againStatus = again.findChild<QLabel*>(DialogBuilder::ObjectName(CParsingProgressDlg::StatusId));
    QVERIFY(againStatus);
    QCOMPARE(againStatus->width(), plainStatus->width());

    CParsingProgressDlg wide;
    QFont font = wide.font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    // The larger font is in place before the text is set; a width kept from the two plain windows
    // would be too small here.
    wide.setFont(font);
    wide.Show();
    wide.SetStatusText(text);
    auto* wideStatus = wide.findChild<QLabel*>(DialogBuilder::ObjectName(CParsingProgressDlg::StatusId));
    QVERIFY(wideStatus);
    QVERIFY(wideStatus->width() > plainStatus->width());
    // The label is as wide as its text asks, but leaves at least its left margin free on the
    // right: at x = 10 in a window 300 wide it may take 280 at most.
    QCOMPARE(wideStatus->width(),
             std::min(wideStatus->sizeHint().width(), wide.width() - wideStatus->x() - wideStatus->x()));
}

SIZER_TEST_CLASS(TestParsingProgressDlg)
#include "TestParsingProgressDlg.moc"
