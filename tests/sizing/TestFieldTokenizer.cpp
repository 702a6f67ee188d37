/*
 * Checks how CFieldTokenizer cuts a line into fields: where white space is dropped or kept, what
 * happens at the end of the line, and how the delimiter can change between two calls. The table
 * test drives it the usual way, calling GetNextField while HasMoreFields holds; the others look at
 * its state after single calls.
 */
#include "TestClassRegistry.h"
#include "platform/CFieldTokenizer.h"

#include <QTest>

class TestFieldTokenizer : public QObject {
    Q_OBJECT
private slots:
    void splitsFields_data();
    void splitsFields();
    void lastFieldRepeatsOnceExhausted();
    void switchesDelimiterMidLine();
    void singleArgumentConstructorSplitsAtBlank();
};

void TestFieldTokenizer::splitsFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("plain") << "a,b,c" << "," << QStringList{"a", "b", "c"};
    QTest::newRow("blank after comma dropped, before comma kept") << "a, b ,c" << "," << QStringList{"a", "b ", "c"};
    QTest::newRow("leading blank of the line stays") << " a,b" << "," << QStringList{" a", "b"};
    QTest::newRow("empty field between two commas") << "a,,c" << "," << QStringList{"a", "", "c"};
    QTest::newRow("comma at the end gives an empty last field") << "a,b," << "," << QStringList{"a", "b", ""};
    QTest::newRow("empty line gives one empty field") << "" << "," << QStringList{""};
    QTest::newRow("line feed stays in the last field") << "a,b\n" << "," << QStringList{"a", "b\n"};
    QTest::newRow("all white space after a delimiter is skipped")
        << "a,\t\r\n\v\f b" << "," << QStringList{"a", "b"};
    // A single "@" is ordinary text; only the full "@@" ends a field.
    QTest::newRow("whole delimiter only") << "x@y@@z" << "@@" << QStringList{"x@y", "z"};
    QTest::newRow("case-sensitive delimiter") << "aXbxc" << "x" << QStringList{"aXb", "c"};
    QTest::newRow("performance data row")
        << "1500,Model Q,Pentium III,2,1,2,TWR-1|RCK-1" << ","
        << QStringList{"1500", "Model Q", "Pentium III", "2", "1", "2", "TWR-1|RCK-1"};
}

void TestFieldTokenizer::splitsFields()
{
    QFETCH(QString, line);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, fields);

    CFieldTokenizer tokenizer(line, delimiter);
    QStringList got;
    // An empty field after a final delimiter still counts as one to come, so "a,b," takes three
    // rounds.
    while (tokenizer.HasMoreFields())
        got << tokenizer.GetNextField();
    QCOMPARE(got, fields);
    QCOMPARE(tokenizer.m_nFieldCount, int(fields.size()));
}

void TestFieldTokenizer::lastFieldRepeatsOnceExhausted()
{
    CFieldTokenizer tokenizer(QStringLiteral("a,b,c"), QStringLiteral(","));
    tokenizer.GetNextField();
    tokenizer.GetNextField();
    QCOMPARE(tokenizer.HasMoreFields(), 1);
    QCOMPARE(tokenizer.GetNextField(), QStringLiteral("c"));
    QCOMPARE(tokenizer.HasMoreFields(), 0);
    // A call past the end returns the last field again and still counts, so four calls on three
    // fields give a count of 4.
    QCOMPARE(tokenizer.GetNextField(), QStringLiteral("c"));
    QCOMPARE(tokenizer.m_nFieldCount, 4);
}

void TestFieldTokenizer::switchesDelimiterMidLine()
{
    const QString answer = QStringLiteral("AnyErrors = true Errors[1]   = \"Too many drives\" and \"more\"");
    CFieldTokenizer tokenizer(answer, QStringLiteral("Errors[1]"));
    QCOMPARE(tokenizer.GetNextField(), QStringLiteral("AnyErrors = true "));
    // The blank before the delimiter stayed in the field, while the three blanks after it are gone
    // from the rest.
    QCOMPARE(tokenizer.m_strRest, QStringLiteral("= \"Too many drives\" and \"more\""));
    QCOMPARE(tokenizer.GetNextField(QStringLiteral("\"")), QStringLiteral("= "));
    QCOMPARE(tokenizer.GetNextField(QStringLiteral("\"")), QStringLiteral("Too many drives"));
    // A delimiter given to GetNextField replaces the one from the constructor and stays in force.
    QCOMPARE(tokenizer.m_strDelimiter, QStringLiteral("\""));
    // The text from "and" onwards is still unread.
    QCOMPARE(tokenizer.HasMoreFields(), 1);
}

void TestFieldTokenizer::singleArgumentConstructorSplitsAtBlank()
{
    CFieldTokenizer tokenizer(QStringLiteral("one two"));
    QCOMPARE(tokenizer.m_strDelimiter, QStringLiteral(" "));
    QCOMPARE(tokenizer.GetNextField(), QStringLiteral("one"));
    QCOMPARE(tokenizer.GetNextField(), QStringLiteral("two"));
    QCOMPARE(tokenizer.HasMoreFields(), 0);
}

SIZER_TEST_CLASS(TestFieldTokenizer)
#include "TestFieldTokenizer.moc"
