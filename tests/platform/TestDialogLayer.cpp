/*
 * Checks the dialog toolkit from the outside: integer parsing, the exchange of edit fields with
 * variables, the scaling of dialog units by font, and the widgets built from a control table. The
 * tests that build a dialog share the table of SampleDialog() and look controls up by the ids in
 * it. Message boxes are scripted: a test announces the text it expects before making the call that
 * raises it.
 */
#include "MessageTexts.h"
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/UpDownControl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <climits>

namespace {

// Order matters here: the label comes just before the edit it names, and the up-down just after
// the edit it steps. ControlStyle::Group marks the first radio button of a group, so 1003 and 1004
// belong together, as do 1005 and 1006.
DialogTemplate SampleDialog()
{
    using K = ControlKind;
    return {200, 200, 100, QStringLiteral("Sample"),
            {
                {K::Static, -1, 10, 10, 40, 8, QStringLiteral("&Count")},
                {K::Edit, 1001, 60, 8, 30, 14, {}, ControlStyle::Digits},
                {K::UpDown, 1002, 90, 8, 11, 14, {}},
                {K::Radio, 1003, 10, 30, 50, 10, QStringLiteral("&One"), ControlStyle::Group},
                {K::Radio, 1004, 10, 42, 50, 10, QStringLiteral("&Two")},
                {K::Radio, 1005, 100, 30, 50, 10, QStringLiteral("&Red"), ControlStyle::Group},
                {K::Radio, 1006, 100, 42, 50, 10, QStringLiteral("&Blue")},
                {K::DropList, 1007, 10, 60, 80, 60, {}, ControlStyle::Sorted},
                {K::Button, 1008, 140, 80, 50, 14, QStringLiteral("&Go"), ControlStyle::Disabled},
            }};
}

}

class TestDialogLayer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parseIntFollowsTheToolkit_data();
    void parseIntFollowsTheToolkit();
    void rangeFailureStoresReportsAndRefocuses();
    void exchangeStopsAtTheFirstFailure();
    void setEditTextAlwaysNotifies();
    void dialogUnitsFollowTheFont();
    void builderMakesTheTable();
    void radioGroupsAreSeparate();
    void sortedListKeepsItsOrder();
    void upDownShowsItsPositionInTheBuddy();

private:
    // Made anew in init(), which QTest runs before each test function and data row, so no
    // expectation carries over to the next.
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
};

void TestDialogLayer::init()
{
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
}

void TestDialogLayer::cleanup()
{
    END_MESSAGE_BOXES(m_boxes);
}

void TestDialogLayer::parseIntFollowsTheToolkit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << QStringLiteral("150") << true << 150;
    QTest::newRow("blanks around") << QStringLiteral(" \t42 ") << true << 42;
    QTest::newRow("plus sign") << QStringLiteral("+7") << true << 7;
    QTest::newRow("minus sign") << QStringLiteral("-12") << true << -12;
    // Rows that must fail carry -1, the value the test puts in its variable beforehand, so a
    // parser that stored a partial result such as 12 for "12a" would be caught.
    QTest::newRow("empty") << QString() << false << -1;
    QTest::newRow("blanks only") << QStringLiteral("  ") << false << -1;
    QTest::newRow("letters") << QStringLiteral("abc") << false << -1;
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false << -1;
    QTest::newRow("inner blank") << QStringLiteral("1 2") << false << -1;
    QTest::newRow("decimal") << QStringLiteral("2.5") << false << -1;
    // Out of range is not a failure: the number is clamped to the nearest int limit and parsing
    // still succeeds.
    QTest::newRow("too large") << QStringLiteral("99999999999") << true << INT_MAX;
    QTest::newRow("too small") << QStringLiteral("-99999999999") << true << INT_MIN;
}

void TestDialogLayer::parseIntFollowsTheToolkit()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int parsed = -1;
    QCOMPARE(DataExchange::ParseInt(text, parsed), ok);
    QCOMPARE(parsed, value);
}

void TestDialogLayer::rangeFailureStoresReportsAndRefocuses()
{
    QWidget dialog;
    auto* other = new QLineEdit(&dialog);
    auto* edit = new QLineEdit(QStringLiteral("9"), &dialog);
    dialog.show();
    // Focus starts on the other field, so finding it on the edit later shows that the failed
    // exchange moved it.
    other->setFocus();
    m_boxes->Expect(MessageTexts::IntegerBetween(0, 7));
    DataExchange dx;
    int value = 3;
    // The 9 parses but lies outside 0 to 7. It is stored before the range is checked, so value
    // goes from 3 to 9 although the call returns false.
    QVERIFY(!dx.Int(edit, value, 0, 7));
    QVERIFY(dx.Failed());
    QCOMPARE(value, 9);
    QCOMPARE(dialog.focusWidget(), edit);
    // The whole text is selected, so that typing replaces the rejected entry.
    QCOMPARE(edit->selectedText(), QStringLiteral("9"));

    m_boxes->Expect(MessageTexts::NotAnInteger);
    edit->setText(QStringLiteral("x"));
    // A new exchange is needed because one that has failed skips the fields after it. Text that
    // doesn't parse stores nothing, so value keeps the 9 from above.
    DataExchange again;
    QVERIFY(!again.Int(edit, value, 0, 7));
    QCOMPARE(value, 9);
}

void TestDialogLayer::exchangeStopsAtTheFirstFailure()
{
    QLineEdit first(QStringLiteral("oops"));
    QLineEdit second(QStringLiteral("5"));
    m_boxes->Expect(MessageTexts::NotAnInteger);
    DataExchange dx;
    int a = 1;
    int b = 2;
    dx.Int(&first, a);
    // The 5 is valid and in range, so b can stay 2 only if this field is skipped after the first
    // failure.
    dx.Int(&second, b, 0, 10);
    QCOMPARE(a, 1);
    QCOMPARE(b, 2);
    QCOMPARE(m_boxes->Shown().size(), 1);
}

void TestDialogLayer::setEditTextAlwaysNotifies()
{
    QLineEdit edit(QStringLiteral("0"));
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    // QLineEdit::setText() emits textChanged only when the text differs. Setting "0" over "0" must
    // be reported all the same, hence two signals for the two calls.
    SetEditText(&edit, QStringLiteral("0"));
    SetEditText(&edit, QStringLiteral("1"));
    QCOMPARE(changes.size(), 2);
    QCOMPARE(edit.text(), QStringLiteral("1"));
}

void TestDialogLayer::dialogUnitsFollowTheFont()
{
    for (int pointSize : {8, 9, 14}) {
        QFont font(QStringLiteral("DejaVu Sans"), pointSize);
        const QFontMetricsF metrics(font);
        // The average width of the 52 letters is the horizontal base: one unit across is a quarter
        // of it, one unit down an eighth of the font height.
        const double x = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
        const QRect rect = DialogBuilder::ToPixels(font, 8, 16, 40, 24);
        QCOMPARE(rect.left(), qRound(8 * x / 4));
        QCOMPARE(rect.top(), qRound(16 * metrics.height() / 8));
        // The far edges are rounded, not the width and height, so that neighbouring controls meet
        // without gaps. With x = 6.25 the left edge is 12.5, rounded to 13, and the right edge 75,
        // giving a width of 62; rounding 62.5 by itself would give 63.
        QCOMPARE(rect.left() + rect.width(), qRound(48 * x / 4));
        QCOMPARE(rect.top() + rect.height(), qRound(40 * metrics.height() / 8));
    }
    QFont small(QStringLiteral("DejaVu Sans"), 8);
    QFont large(QStringLiteral("DejaVu Sans"), 16);
    QVERIFY(DialogBuilder::ToPixels(large, 0, 0, 100, 100).width() > DialogBuilder::ToPixels(small, 0, 0, 100, 100).width());
}

void TestDialogLayer::builderMakesTheTable()
{
    QWidget dialog;
    DialogBuilder builder(&dialog);
    const QHash<int, QWidget*> controls = builder.Build(SampleDialog());
    // The table has nine entries, but the label with id -1 isn't among the controls returned.
    QCOMPARE(controls.size(), 8);
    auto* edit = qobject_cast<QLineEdit*>(controls.value(1001));
    QVERIFY(edit);
    QCOMPARE(edit->objectName(), QStringLiteral("control1001"));
    QCOMPARE(edit->geometry(), builder.ToPixels(60, 8, 30, 14));
    // The edit has no text of its own in the table; its accessible name is that of the label
    // before it, without the ampersand.
    QCOMPARE(edit->accessibleName(), QStringLiteral("Count"));
    QCOMPARE(dialog.findChild<QLabel*>()->buddy(), edit);
    // Digits only.
    edit->setFocus();
    // The Digits style drops the x and lets the keys around it through.
    QTest::keyClicks(edit, QStringLiteral("4x2"));
    QCOMPARE(edit->text(), QStringLiteral("42"));
    QVERIFY(!controls.value(1008)->isEnabled());
    QCOMPARE(controls.value(1008)->accessibleName(), QStringLiteral("Go"));
    QCOMPARE(builder.DialogSize(SampleDialog()), builder.ToPixels(0, 0, 200, 100).size());
}

void TestDialogLayer::radioGroupsAreSeparate()
{
    QWidget dialog;
    const QHash<int, QWidget*> controls = DialogBuilder(&dialog).Build(SampleDialog());
    auto radio = [&](int id) { return qobject_cast<QRadioButton*>(controls.value(id)); };
    radio(1003)->click();
    // Qt makes radio buttons with the same parent exclusive by default, so without separate groups
    // this click would uncheck 1003.
    radio(1006)->click();
    QVERIFY(radio(1003)->isChecked());
    QVERIFY(radio(1006)->isChecked());
    radio(1004)->click();
    QVERIFY(!radio(1003)->isChecked());
    QVERIFY(radio(1006)->isChecked());
}

void TestDialogLayer::sortedListKeepsItsOrder()
{
    QWidget dialog;
    const QHash<int, QWidget*> controls = DialogBuilder(&dialog).Build(SampleDialog());
    auto* list = qobject_cast<QComboBox*>(controls.value(1007));
    for (const char* item : {"SLR 35/70 GB", "DAT 4/8 GB", "dat 12/24 GB", "DLT 20/40 GB"})
        AddString(list, QString::fromLatin1(item));
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // Case is ignored, or "dat" would sort after "SLR". Digits compare as characters, not as
    // numbers, so 12 comes before 4.
    QCOMPARE(items, (QStringList{QStringLiteral("dat 12/24 GB"), QStringLiteral("DAT 4/8 GB"),
                                 QStringLiteral("DLT 20/40 GB"), QStringLiteral("SLR 35/70 GB")}));
    QComboBox unsorted;
    AddString(&unsorted, QStringLiteral("b"));
    // Without the Sorted style the item is appended, and the index returned is 1, its place after
    // "b".
    QCOMPARE(AddString(&unsorted, QStringLiteral("a")), 1);
}

void TestDialogLayer::upDownShowsItsPositionInTheBuddy()
{
    QWidget dialog;
    const QHash<int, QWidget*> controls = DialogBuilder(&dialog).Build(SampleDialog());
    auto* upDown = qobject_cast<UpDownControl*>(controls.value(1002));
    auto* edit = qobject_cast<QLineEdit*>(controls.value(1001));
    QCOMPARE(upDown->Buddy(), edit);
    QCOMPARE(upDown->accessibleName(), QStringLiteral("Count"));
    upDown->SetRange(0, 2000);
    upDown->SetPos(1500);
    QCOMPARE(edit->text(), QStringLiteral("1500"));

    QList<int> seen;
    // The handler is asked before the position changes and answers through allow, so it has to run
    // directly, not queued. It refuses only the step that would reach 1502.
    connect(upDown, &UpDownControl::DeltaPos, this, [&](int pos, int delta, bool* allow) {
        seen << pos << delta;
        *allow = pos + delta != 1502;
    });
    // Text put in the edit counts as the current position: the key press steps from 1400, not from
    // the 1500 set earlier.
    edit->setText(QStringLiteral("1400"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(upDown->Pos(), 1401);
    upDown->SetPos(1501);
    upDown->Step(1);
    QCOMPARE(upDown->Pos(), 1501);
    // Two steps give two pairs. The SetPos() calls don't appear, so setting a position in code
    // asks no permission.
    QCOMPARE(seen, (QList<int>{1400, 1, 1501, 1}));
}

SIZER_TEST_CLASS(TestDialogLayer)
#include "TestDialogLayer.moc"
