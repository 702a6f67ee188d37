/*
 * Checks how PerfDataFile reads comma-separated performance data, using small files written to a
 * temporary home and, at the end, the shipped PerfData.txt. Data rows feed three groups of checks:
 * the scan for the largest leading number, the split of a line into fields, and the conversion of
 * one field to an integer. Another test follows an overlong line through ReadLine and the scan.
 * Tests that need a file go through Write, which depends on the home that init creates.
 */
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "sizing/PerfDataFile.h"

#include <QTest>

// Qt Test runs the private slots as tests, except init, cleanup and those ending in _data, which
// supply rows to the slot of the same name. Write is an ordinary private method so that it is not
// run as a test.
class TestPerfDataFile : public QObject {
    Q_OBJECT
private slots:
    void scanFindsLargestCapacity_data();
    void scanFindsLargestCapacity();
    void scanOfMissingFileReportsIt();
    void longLineIsReadInPieces();
    void rowSplitKeepsSevenFields_data();
    void rowSplitKeepsSevenFields();
    void rowIntegerIsTheConversionOfItsField_data();
    void rowIntegerIsTheConversionOfItsField();
    void shippedDataIsUsable();

private:
    QString Write(const QByteArray& content);
    // Valid only between init and cleanup. The _data slots run before init, so they must not use
    // it or call Write.
    TestHome* m_home = nullptr;

private slots:
    // Runs before each data row as well as each plain test, so no row sees a file left by another.
    void init() { m_home = new TestHome; }
    void cleanup()
    {
        delete m_home;
        m_home = nullptr;
    }
};

namespace {

QStringList Texts(const PerfDataFile::Row& row)
{
    QStringList texts;
    // Stops at the row's own count, so comparing the list also checks how many fields a short row
    // yields.
    for (int i = 0; i < row.Count(); ++i)
        texts << PerfDataFile::Text(row.Field(i));
    return texts;
}

}

QString TestPerfDataFile::Write(const QByteArray& content)
{
    const QString path = m_home->WorkDir() + QStringLiteral("/PerfData.txt");
    TestHome::WriteFile(path, content);
    return path;
}

void TestPerfDataFile::scanFindsLargestCapacity_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");

    QTest::newRow("largest wins") << QByteArray("150,A,P,1,0,1,T|R\n900,B,P,1,0,1,T|R\n600,C,P,1,0,1,T|R\n") << 900;
    QTest::newRow("negatives never count") << QByteArray("-5,A\n-900,B\n") << 0;
    QTest::newRow("non-numbers count as 0") << QByteArray("abc,A\nx12,B\n") << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("leading blanks and trailing text") << QByteArray("  \t 750xyz,A\n") << 750;
    QTest::newRow("CR LF line ends") << QByteArray("100,A\r\n200,B\r\n") << 200;
    QTest::newRow("no final line feed") << QByteArray("100,A\n300,B") << 300;
    QTest::newRow("beyond int range is clamped") << QByteArray("99999999999999999999,A\n") << INT_MAX;
    // The length is given because the plain constructor would stop at the leading zero byte and
    // produce an empty file. The first line converts to 0 and the second to 42, its digits ending
    // at the zero byte.
    QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe,\x01\n42\x00,x\n", 13) << 42;
    // The literal is split because a hex escape takes in all hex digits that follow, so 5000 would
    // become part of the last escape.
    QTest::newRow("byte order mark at the start of the file is skipped")
        << QByteArray("\xEF\xBB\xBF" "5000,A\n100,B\n") << 5000;
    // Here the mark precedes the digits as ordinary bytes, so the line counts as 0 and 100 remains
    // the largest.
    QTest::newRow("byte order mark on a later line is part of it")
        << QByteArray("100,A\n\xEF\xBB\xBF" "5000,B\n") << 100;
    QTest::newRow("a file that is only a byte order mark") << QByteArray("\xEF\xBB\xBF") << 0;
}

void TestPerfDataFile::scanFindsLargestCapacity()
{
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    const std::optional<int> result = PerfDataFile::ScanMaxServerUsers(Write(content));
    // A failed QVERIFY returns from the test, so the optional is dereferenced only when it holds a
    // value.
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
}

// A missing file gives an empty optional, whereas an empty file gives 0.
void TestPerfDataFile::scanOfMissingFileReportsIt()
{
    QVERIFY(!PerfDataFile::ScanMaxServerUsers(m_home->WorkDir() + QStringLiteral("/absent.txt")).has_value());
}

void TestPerfDataFile::longLineIsReadInPieces()
{
    // 1,500 characters: the second piece starts with digits and so counts as a line of its own.
    QByteArray line = "10,";
    // With the three characters of "10," this makes 1023, the length of the first piece, so
    // "7777," opens the second. That piece has 5 + 471 + 1 = 477 characters, line feed included.
    line += QByteArray(1020, 'x');
    line += "7777,";
    line += QByteArray(1500 - line.size() - 1, 'y');
    line += '\n';
    QCOMPARE(line.size(), 1500);
    const QString path = Write(line);

    PerfDataFile file;
    QVERIFY(file.Open(path));
    QByteArrayView piece;
    QList<QByteArray> pieces;
    // Each piece is copied out of the view, so the list does not depend on the viewed bytes
    // surviving the next read.
    while (file.ReadLine(piece))
        pieces << piece.toByteArray();
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(pieces[0].size(), 1023);
    QCOMPARE(pieces[1].size(), 477);
    QVERIFY(pieces[1].startsWith("7777,"));
    QCOMPARE(*PerfDataFile::ScanMaxServerUsers(path), 7777);
}

void TestPerfDataFile::rowSplitKeepsSevenFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("full row, line feed removed")
        << "1500,Model Q,Pentium III,2,1,2,TWR-1|RCK-1\n"
        << QStringList{"1500", "Model Q", "Pentium III", "2", "1", "2", "TWR-1|RCK-1"};
    QTest::newRow("extra fields ignored")
        << "1,a,b,2,0,1,T|R,extra,more\n" << QStringList{"1", "a", "b", "2", "0", "1", "T|R"};
    QTest::newRow("short row") << "12,a\n" << QStringList{"12", "a"};
    // An empty line yields one empty field, not zero fields.
    QTest::newRow("empty line") << "\n" << QStringList{""};
    QTest::newRow("blank after a comma dropped, before a comma kept")
        << "1, a ,b\t,\tc,4,5,6\n" << QStringList{"1", "a ", "b\t", "c", "4", "5", "6"};
    QTest::newRow("a byte order mark within the line stays")
        << QString::fromUtf8("1,\uFEFFModel,P\n") << QStringList{"1", QChar(0xFEFF) + QStringLiteral("Model"), "P"};
    QTest::newRow("long fields put the later commas past the first 64 bytes")
        << "1500," + QString(70, QLatin1Char('M')) + ",P,2,1,2,T|R,extra\n"
        << QStringList{"1500", QString(70, QLatin1Char('M')), "P", "2", "1", "2", "T|R"};
    // Counting from 0, the commas around "b" are at offsets 62 and 64, so one falls within the
    // first 64 bytes and the next just after them.
    QTest::newRow("commas either side of byte 64")
        << "1," + QString(60, QLatin1Char('a')) + ",b,c,d,e,f\n"
        << QStringList{"1", QString(60, QLatin1Char('a')), "b", "c", "d", "e", "f"};
    // The tab after the last comma is dropped and the line feed removed, which leaves an empty
    // third field.
    QTest::newRow("short row longer than 64 bytes")
        << "7," + QString(90, QLatin1Char('z')) + ",\t\n" << QStringList{"7", QString(90, QLatin1Char('z')), ""};
    QTest::newRow("line feed without being the last character stays")
        << "1,a\nb\n" << QStringList{"1", "a\nb"};
}

void TestPerfDataFile::rowSplitKeepsSevenFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    // The temporary from toUtf8 lives until the end of this expression, so Texts reads the row
    // while its bytes still exist. Keeping the Row in a variable would be sound only if it copied
    // them.
    QCOMPARE(Texts(PerfDataFile::Row(line.toUtf8())), fields);
}

void TestPerfDataFile::rowIntegerIsTheConversionOfItsField_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");

    QTest::newRow("one digit before a comma") << QByteArray("1000,A,P,4,2,3,T|R\n") << 4 << 2;
    QTest::newRow("several digits before a comma") << QByteArray("1000,A,P,4,27,3,T|R\n") << 4 << 27;
    QTest::newRow("a blank before the digit") << QByteArray("1000,A,P,4, 2,3,T|R\n") << 4 << 2;
    QTest::newRow("a blank after the digit") << QByteArray("1000,A,P,4,2 ,3,T|R\n") << 4 << 2;
    QTest::newRow("a sign alone") << QByteArray("1000,A,P,4,-,3,T|R\n") << 4 << 0;
    QTest::newRow("a letter before a comma") << QByteArray("1000,A,P,4,x,3,T|R\n") << 4 << 0;
    QTest::newRow("an empty field") << QByteArray("1000,A,P,4,,3,T|R\n") << 4 << 0;
    QTest::newRow("a digit before the line feed") << QByteArray("1000,A,P,4,0,7\n") << 5 << 7;
    // Nothing follows the digit, so the conversion has to stop at the end of the line's bytes.
    QTest::newRow("a digit at the end of the file") << QByteArray("1000,A,P,4,0,7") << 5 << 7;
    QTest::newRow("nothing before the line feed") << QByteArray("1000,A,P,4,0,\n") << 5 << 0;
    // The long second field puts the wanted digit at offset 80.
    QTest::newRow("a field past the first 64 bytes")
        << QByteArray("1000," + QByteArray(70, 'M') + ",P,4,1,3,T|R\n") << 4 << 1;
}

void TestPerfDataFile::rowIntegerIsTheConversionOfItsField()
{
    QFETCH(QByteArray, line);
    QFETCH(int, field);
    QFETCH(int, value);
    const PerfDataFile::Row row(line);
    // Shows that the field exists, so an expected 0 comes from its text and not from a field that
    // is absent.
    QVERIFY(row.Has(field));
    QCOMPARE(row.Integer(field), value);
}

void TestPerfDataFile::shippedDataIsUsable()
{
    PerfDataFile file;
    QVERIFY(file.Open(TestHome::ShippedDataDir() + QStringLiteral("/PerfData.txt")));
    QByteArrayView line;
    int rows = 0;
    while (file.ReadLine(line)) {
        const QStringList fields = Texts(PerfDataFile::Row(line));
        // Also guards the index 6 below, since a mismatch returns from the test.
        QCOMPARE(fields.size(), PerfDataFile::FieldCount);
        QVERIFY2(fields[6].contains(QLatin1Char('|')), qPrintable(PerfDataFile::Text(line)));
        ++rows;
    }
    // A range lets the shipped file gain or lose a few rows, while the largest capacity below must
    // be exactly 5000.
    QVERIFY(rows >= 30 && rows <= 40);
    QCOMPARE(*PerfDataFile::ScanMaxServerUsers(TestHome::ShippedDataDir() + QStringLiteral("/PerfData.txt")), 5000);
}

SIZER_TEST_CLASS(TestPerfDataFile)
#include "TestPerfDataFile.moc"
