/*
 * Builds a one-button dialog through DialogBuilder for many texts, font sizes and widths, and
 * checks where the button's text was broken. The rows are not compared with fixed line breaks,
 * since these depend on font metrics. Instead the test measures the lines with the button's own
 * font and checks the wrapping rule itself.
 */
#include "TestClassRegistry.h"
#include "platform/ui/DialogBuilder.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

// A button whose text wraps takes, on each line, words while the line fits:
// every line fits but the next word would not, and no word is lost.
class TestWrappedTexts : public QObject {
    Q_OBJECT
private slots:
    void linesTakeWordsWhileTheyFit_data();
    void linesTakeWordsWhileTheyFit();
};

void TestWrappedTexts::linesTakeWordsWhileTheyFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("width");

    const QString availability = QStringLiteral(
        "B&usiness Critical - Highly available solution that tolerates most hardware failure and postpones to a "
        "later time");
    // This text mixes mnemonic marks, doubled ampersands that show as one, a double blank and a
    // single ampersand at the end.
    const QString mnemonics = QStringLiteral("&Mail && print the &report of every  checked solution, A&&B &");
    // At the narrow widths the first word alone is wider than the button.
    const QString longWord = QStringLiteral("Supercalifragilisticexpialidocious words overflow alone");
    // Four sizes, five widths and three texts make 60 rows; two special cases follow.
    for (int pointSize : {8, 9, 12, 16}) {
        for (int width : {20, 45, 80, 167, 400}) {
            QTest::addRow("availability %dpt %d", pointSize, width) << availability << pointSize << width;
            QTest::addRow("mnemonics %dpt %d", pointSize, width) << mnemonics << pointSize << width;
            QTest::addRow("long word %dpt %d", pointSize, width) << longWord << pointSize << width;
        }
    }
    QTest::newRow("one word") << QStringLiteral("&Generate") << 9 << 10;
    QTest::newRow("empty") << QString() << 9 << 50;
}

void TestWrappedTexts::linesTakeWordsWhileTheyFit()
{
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFETCH(int, width);

    QWidget dialog;
    dialog.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    // The button starts at 5 and the dialog is width + 10 wide, which leaves the same margin on
    // both sides.
    const DialogTemplate table{1,
                               width + 10,
                               60,
                               QStringLiteral("Wrapped"),
                               {{ControlKind::Button, 1, 5, 5, width, 50, text, ControlStyle::Wrap}}};
    DialogBuilder builder(&dialog);
    auto* button = qobject_cast<QPushButton*>(builder.Build(table).value(1));
    QVERIFY(button);

    // The template's units are turned into pixels by the same builder, and 8 pixels of the
    // button's width are not counted as room for text.
    const int room = builder.ToPixels(5, 5, width, 50).width() - 8;
    const QFontMetrics metrics(button->font());
    // The mark of a mnemonic takes no width on screen, so it is stripped before measuring.
    const auto advance = [&](const QString& line) { return metrics.horizontalAdvance(StripMnemonic(line)); };
    // An empty text gives no lines at all; the loop is then skipped and the last comparison is
    // between two empty lists.
    const QStringList lines = button->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QVERIFY2(!line.startsWith(QLatin1Char(' ')) && !line.endsWith(QLatin1Char(' ')), qPrintable(line));
        // A single word may be too wide, because it has nowhere to break. A line with a blank had
        // a choice and must fit.
        if (line.contains(QLatin1Char(' ')))
            QVERIFY2(advance(line) <= room, qPrintable(line));
        // The first word of the next line, added after a blank, must exceed the room; otherwise
        // the line was broken too early.
        if (i + 1 < lines.size()) {
            const QString nextWord = lines.at(i + 1).section(QLatin1Char(' '), 0, 0);
            QVERIFY2(advance(line + QLatin1Char(' ') + nextWord) > room,
                     qPrintable(line + QLatin1Char('|') + nextWord));
        }
    }
    // Words are compared, not blanks, since a double blank may vanish at a break. A word cut in
    // two would show up as two entries and fail.
    QCOMPARE(lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts),
             text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

SIZER_TEST_CLASS(TestWrappedTexts)
#include "TestWrappedTexts.moc"
