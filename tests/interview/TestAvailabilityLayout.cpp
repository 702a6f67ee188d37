/*
 * Creates the availability page at three font sizes and measures the geometry of its three radio
 * buttons, whose texts wrap: they must not be cut off or crowd each other, and the free height
 * must be shared out evenly.
 */
#include "TestClassRegistry.h"
#include "interview/ui/CAvailabilityPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

class TestAvailabilityLayout : public QObject {
    Q_OBJECT
private slots:
    void wrappedTextsKeepClearOfTheNextRadio_data();
    void wrappedTextsKeepClearOfTheNextRadio();
};

void TestAvailabilityLayout::wrappedTextsKeepClearOfTheNextRadio_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("9 point") << 9;
    QTest::newRow("12 point") << 12;
    QTest::newRow("16 point") << 16;
}

void TestAvailabilityLayout::wrappedTextsKeepClearOfTheNextRadio()
{
    QFETCH(int, points);
    const QFont previous = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    QWidget parent;
    CAvailabilityPage page;
    page.Create(&parent);
    // Put back before the first check that can leave the function, so a failure does not pass the
    // large font on to later tests.
    QApplication::setFont(previous);

    const auto* group = page.findChild<QGroupBox*>();
    QList<QRect> radios;
    for (int id :
         {CAvailabilityPage::StandardId, CAvailabilityPage::BusinessCriticalId, CAvailabilityPage::AlwaysOnId}) {
        const auto* radio = page.ControlAs<QRadioButton>(id);
        // The radio is tall enough for all of its wrapped lines.
        QVERIFY(radio->height() >= radio->sizeHint().height());
        radios << radio->geometry();
    }
    // The limit is taken from the radio's own font, so it grows with the point size.
    const int halfLine = page.Control(CAvailabilityPage::StandardId)->fontMetrics().lineSpacing() / 2;
    // QRect::bottom() is top + height - 1. A radio at 10 with height 20 ends at 29, and one that
    // touches it starts at 30, so a difference of 1 means no gap at all.
    for (qsizetype i = 1; i < radios.size(); ++i)
        QVERIFY2(radios.at(i).top() - radios.at(i - 1).bottom() > halfLine,
                 qPrintable(QStringLiteral("radio %1 ends at %2, radio %3 starts at %4")
                                .arg(i - 1)
                                .arg(radios.at(i - 1).bottom())
                                .arg(i)
                                .arg(radios.at(i).top())));
    // The free room is shared out: the gaps between the radios and below the last one are equal.
    const int between = radios.at(1).top() - radios.at(0).bottom();
    // One pixel of slack covers free height that does not divide evenly.
    QVERIFY(qAbs(radios.at(2).top() - radios.at(1).bottom() - between) <= 1);
    QVERIFY(group->geometry().bottom() - radios.last().bottom() >= halfLine);
    QVERIFY(group->geometry().bottom() - radios.last().bottom() <= between + 3);
    // The group box has to end inside the page, or the last radio could be cut off in spite of
    // even gaps.
    QVERIFY(group->geometry().bottom() < page.height());
}

SIZER_TEST_CLASS(TestAvailabilityLayout)
#include "TestAvailabilityLayout.moc"
