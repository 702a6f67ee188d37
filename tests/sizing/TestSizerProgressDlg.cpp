#include "TestClassRegistry.h"
#include "platform/ui/DialogBuilder.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include <QProgressBar>
#include <QTest>

class TestSizerProgressDlg : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void startShowsAnEmptyBar();
    void progressIsShownAndCapped_data();
    void progressIsShownAndCapped();
    void finishTakesTheWindowDown();
};

void TestSizerProgressDlg::layout()
{
    CSizerProgressDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sizer Progress"));
    QVERIFY(!dialog.isModal());
    QVERIFY(!dialog.parent());
    QCOMPARE(dialog.size(), DialogBuilder::ToPixels(dialog.font(), 0, 0, 186, 28).size());
    auto* bar = dialog.findChild<QProgressBar*>(DialogBuilder::ObjectName(CSizerProgressDlg::ProgressBarId));
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), DialogBuilder::ToPixels(dialog.font(), 7, 7, 157, 14));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QVERIFY(!dialog.isVisible());
}

void TestSizerProgressDlg::startShowsAnEmptyBar()
{
    CSizerProgressDlg dialog;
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

SIZER_TEST_CLASS(TestSizerProgressDlg)
#include "TestSizerProgressDlg.moc"
