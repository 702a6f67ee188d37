#include "TestClassRegistry.h"
#include "platform/ui/DialogBuilder.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Calls SetProgress as a computation does, for about ms milliseconds, with
// the value that progress gives for the time passed.
void ReportFor(CSizerProgressDlg& dialog, int ms, int (*progress)(qint64 elapsed))
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        dialog.SetProgress(progress(timer.elapsed()));
}

#if defined(__x86_64__) || defined(__i386__)
// Whether the processor reports which register state is in use (XGETBV 1).
bool ReportsStateInUse()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) && (eax & (1u << 2)) != 0 && __builtin_cpu_supports("avx");
}

bool UpperHalvesInUse()
{
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

// Leaves the upper halves of the AVX registers in use, as Qt's drawing code can.
class DirtyPainter : public QObject {
public:
    explicit DirtyPainter(QWidget* widget) { widget->installEventFilter(this); }

protected:
    [[gnu::target("avx")]] bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        static const float one = 1.0f;
        if (event->type() == QEvent::Paint)
            asm volatile("vbroadcastss %0, %%ymm1" : : "m"(one) : "xmm1");
        return false;
    }
};
#endif

}

class TestSizerProgressDlg : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void layoutFollowsTheFont();
    void startShowsAnEmptyBar();
    void progressIsShownAndCapped_data();
    void progressIsShownAndCapped();
    void finishTakesTheWindowDown();
    void windowKeepsAnsweringWhileTheBarStands();
    void quickMovesReachTheBar();
    void closingAsksTheProgramToClose_data();
    void closingAsksTheProgramToClose();
    void aWindowShownAgainStartsEmpty();
    void barPaintsAtMostTenTimesASecond();
    void standingBarIsNotRepainted();
    void computationResumesWithCleanVectorRegisters();
};

void TestSizerProgressDlg::layout()
{
    CSizerProgressDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sizer Progress"));
    QVERIFY(!dialog.isModal());
    QVERIFY(!dialog.parent());
    // The size is compared in dialog units converted with the dialog's own font, so the test holds
    // whatever font the machine uses.
    QCOMPARE(dialog.size(), DialogBuilder::ToPixels(dialog.font(), 0, 0, 186, 28).size());
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), DialogBuilder::ToPixels(dialog.font(), 7, 7, 157, 14));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QVERIFY(!dialog.isVisible());
}

// Windows made after the program's font changed are measured with the new font.
void TestSizerProgressDlg::layoutFollowsTheFont()
{
    const QFont original = QApplication::font();
    {
        // Made and measured with the old font first, so sizes remembered from it would show up in
        // the dialog made below.
        CSizerProgressDlg before;
        QCOMPARE(before.size(), DialogBuilder::ToPixels(before.font(), 0, 0, 186, 28).size());
    }
    QFont larger = original;
    larger.setPointSizeF(original.pointSizeF() * 2);
    QApplication::setFont(larger);
    CSizerProgressDlg dialog;
    // Put back before the checks, since a failing one leaves the function and would pass the
    // larger font on to later tests. The dialog must keep the font it was made with.
    QApplication::setFont(original);
    QCOMPARE(dialog.font(), larger);
    QCOMPARE(dialog.size(), DialogBuilder::ToPixels(larger, 0, 0, 186, 28).size());
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), DialogBuilder::ToPixels(larger, 7, 7, 157, 14));
}

void TestSizerProgressDlg::startShowsAnEmptyBar()
{
    CSizerProgressDlg dialog;
    // Gives Start a value to clear.
    dialog.SetProgress(40);
    dialog.Start();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.Progress(), 0);
}

void TestSizerProgressDlg::progressIsShownAndCapped_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("first line") << 0 << 0;
    QTest::newRow("within range") << 57 << 57;
    QTest::newRow("full") << 100 << 100;
    QTest::newRow("beyond 100 shows a full bar") << 250 << 100;
}

void TestSizerProgressDlg::progressIsShownAndCapped()
{
    QFETCH(int, value);
    QFETCH(int, shown);
    CSizerProgressDlg dialog;
    dialog.Start();
    dialog.SetProgress(value);
    QCOMPARE(dialog.Progress(), shown);
}

void TestSizerProgressDlg::finishTakesTheWindowDown()
{
    CSizerProgressDlg dialog;
    dialog.Start();
    dialog.Finish();
    QVERIFY(!dialog.isVisible());
}

void TestSizerProgressDlg::windowKeepsAnsweringWhileTheBarStands()
{
    CSizerProgressDlg dialog;
    dialog.Start();
    QVERIFY(dialog.isModal());
    dialog.SetProgress(100);
    bool answered = false;
    // The loop below never returns to the event loop, so this timer can fire only if SetProgress
    // handles events itself. The upper bound ends the loop when it does not.
    QTimer::singleShot(0, &dialog, [&] { answered = true; });
    // The bar is full from the hundredth line on; the window must still take its events.
    for (int i = 0; i < 100'000'000 && !answered; ++i)
        dialog.SetProgress(100);
    QVERIFY(answered);
    QCOMPARE(dialog.Progress(), 100);
    dialog.Finish();
    // The window blocks the others only between Start and Finish.
    QVERIFY(!dialog.isModal());
}

// Moves that come faster than the window shows them are shown at the end of
// the interval, the last one included, even when no further call comes.
void TestSizerProgressDlg::quickMovesReachTheBar()
{
    CSizerProgressDlg dialog;
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    dialog.Start();
    for (int line = 1; line <= 30; ++line)
        dialog.SetProgress(line);
    // Progress gives the latest value at once, while the bar may lag behind until the next frame;
    // that is why the bar is polled.
    QCOMPARE(dialog.Progress(), 30);
    QTRY_COMPARE(bar->value(), 30);
    dialog.Finish();
}

void TestSizerProgressDlg::closingAsksTheProgramToClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close box") << false;
    QTest::newRow("Escape key") << true;
}

void TestSizerProgressDlg::closingAsksTheProgramToClose()
{
    QFETCH(bool, escape);
    // Stands for the modal window that is open when a computation starts, and must be on screen
    // before the progress window appears.
    QDialog wizard;
    wizard.setModal(true);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));

    CSizerProgressDlg dialog;
    dialog.Start();
    QVERIFY(!dialog.CloseRequested());
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    // The window stays until the computation has stopped, and only then is the wizard closed.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.CloseRequested());
    // Gives a close that comes too early the chance to show itself before the wizard is checked.
    QCoreApplication::processEvents();
    QVERIFY(wizard.isVisible());
    dialog.Finish();
    QVERIFY(!dialog.isVisible());
    // Polled, because the wizard may close only when the event loop runs again.
    QTRY_VERIFY(!wizard.isVisible());

    dialog.Start();
    // The request from the previous computation must not stop the next one.
    QVERIFY(!dialog.CloseRequested());
}

// The solution list shows one window for all its computations.
void TestSizerProgressDlg::aWindowShownAgainStartsEmpty()
{
    CSizerProgressDlg dialog;
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    dialog.Start();
    dialog.SetProgress(57);
    QTRY_COMPARE(bar->value(), 57);
    dialog.Finish();
    QVERIFY(!dialog.isVisible());

    dialog.Start();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.Progress(), 0);
    QCOMPARE(bar->value(), 0);
    dialog.SetProgress(30);
    QTRY_COMPARE(bar->value(), 30);
    dialog.Finish();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.isModal());
}

// A bar that moves with every call is shown no more than ten times a second.
void TestSizerProgressDlg::barPaintsAtMostTenTimesASecond()
{
    CSizerProgressDlg dialog;
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    dialog.Start();
    PaintCounter counter(bar);
    // One step a few milliseconds, from 1 to 100 within 450 ms.
    ReportFor(dialog, 450, [](qint64 elapsed) { return int(1 + elapsed * 99 / 450); });
    QVERIFY2(counter.paints >= 1 && counter.paints <= 5, qPrintable(QString::number(counter.paints)));
    QTRY_COMPARE(bar->value(), dialog.Progress());
    dialog.Finish();
}

// While the bar stands the window still answers, but paints nothing anew.
void TestSizerProgressDlg::standingBarIsNotRepainted()
{
    CSizerProgressDlg dialog;
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    dialog.Start();
    dialog.SetProgress(100);
    QTRY_COMPARE(bar->value(), 100);
    QCoreApplication::processEvents();
    PaintCounter bars(bar);
    PaintCounter windows(&dialog);
    bool answered = false;
    QTimer::singleShot(150, &dialog, [&] { answered = true; });
    ReportFor(dialog, 400, [](qint64) { return 100; });
    QVERIFY(answered);
    QCOMPARE(bars.paints, 0);
    QCOMPARE(windows.paints, 0);
    dialog.Finish();
}

// Code that uses the SSE instructions runs slower while the upper halves of
// the AVX registers are in use: the window leaves them clean when it returns.
void TestSizerProgressDlg::computationResumesWithCleanVectorRegisters()
{
#if defined(__x86_64__) || defined(__i386__)
    if (!ReportsStateInUse())
        QSKIP("the processor does not report its register state");
    CSizerProgressDlg dialog;
    DirtyPainter dirty(&dialog);
    PaintCounter paints(&dialog);
    dialog.Start();
    QVERIFY(paints.paints > 0);
    QVERIFY(!UpperHalvesInUse());
    dialog.Finish();
#else
    QSKIP("x86 only");
#endif
}

SIZER_TEST_CLASS(TestSizerProgressDlg)
#include "TestSizerProgressDlg.moc"
