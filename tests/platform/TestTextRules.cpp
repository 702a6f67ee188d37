#include "TestHome.h"
#include "TestClassRegistry.h"
#include "platform/DataFiles.h"
#include "platform/LineReader.h"
#include "platform/StringToInt.h"

#include <QDir>
#include <QTest>

#include <climits>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void stringToInt_data();
    void stringToInt();
    void lineReaderPieces_data();
    void lineReaderPieces();
    void dataFilesMatchWithoutCase();
    void dataDirectoryPrefersWorkingDirectory();
};

void TestTextRules::stringToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "1500" << 1500;
    QTest::newRow("leading white space") << " \t\n\v\f\r42" << 42;
    QTest::newRow("stops at first non-digit") << "12abc34" << 12;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("minus sign") << "-250" << -250;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("blank between sign and digits") << "- 5" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("int max") << "2147483647" << INT_MAX;
    QTest::newRow("int min") << "-2147483648" << INT_MIN;
    QTest::newRow("just over int max clamps") << "2147483648" << INT_MAX;
    QTest::newRow("far over clamps") << "123456789012345678901234567890" << INT_MAX;
    QTest::newRow("far under clamps") << "-123456789012345678901234567890" << INT_MIN;
    QTest::newRow("non-ASCII digit is not a digit") << QString::fromUtf8("\u0663") << 0;
}

void TestTextRules::stringToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StringToInt(QStringView(text)), value);
    QCOMPARE(StringToInt(QByteArrayView(text.toUtf8())), value);
}

void TestTextRules::lineReaderPieces_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("lines keep their line feed") << QByteArray("a\nbc\n") << QList<QByteArray>{"a\n", "bc\n"};
    QTest::newRow("last line without line feed") << QByteArray("a\nb") << QList<QByteArray>{"a\n", "b"};
    QTest::newRow("CR LF reads as LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a\n", "b\n"};
    QTest::newRow("lone CR stays") << QByteArray("a\rb\n\r") << QList<QByteArray>{"a\rb\n", "\r"};
    QTest::newRow("empty lines") << QByteArray("\n\n") << QList<QByteArray>{"\n", "\n"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};

    const QByteArray exact(1023, 'x');
    QTest::newRow("1,023 characters then line feed")
        << exact + "\n" << QList<QByteArray>{exact, "\n"};
    QTest::newRow("1,022 characters and line feed fit") << QByteArray(1022, 'y') + "\n"
                                                        << QList<QByteArray>{QByteArray(1022, 'y') + "\n"};

    // A CR LF pair that straddles the reader's 64 KiB chunk boundary.
    QByteArray straddle(64 * 1024 - 1, 'z');
    for (qsizetype i = 1000; i < straddle.size(); i += 1000)
        straddle[i] = '\n';
    straddle += "\r\nend\n";
    QList<QByteArray> expected;
    qsizetype start = 0;
    const QByteArray translated = QByteArray(straddle).replace("\r\n", "\n");
    while (start < translated.size()) {
        const qsizetype feed = translated.indexOf('\n', start);
        const qsizetype end = std::min(feed + 1, start + 1023);
        expected << translated.mid(start, end - start);
        start = end;
    }
    QTest::newRow("CR LF across a chunk boundary") << straddle << expected;
}

void TestTextRules::lineReaderPieces()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, lines);

    TestHome home;
    const QString path = home.WorkDir() + QStringLiteral("/text.txt");
    TestHome::WriteFile(path, content);

    LineReader reader;
    QVERIFY(reader.Open(path));
    QList<QByteArray> got;
    QByteArray line;
    while (reader.ReadLine(line))
        got << line;
    QCOMPARE(got, lines);
    QVERIFY(!reader.ReadLine(line));
}

void TestTextRules::dataFilesMatchWithoutCase()
{
    TestHome home;
    TestHome::WriteFile(home.WorkDir() + QStringLiteral("/perfdata.TXT"), {});
    QCOMPARE(DataFiles::FindInDirectory(home.WorkDir(), QStringLiteral("PerfData.txt")),
             home.WorkDir() + QStringLiteral("/perfdata.TXT"));
    QVERIFY(DataFiles::FindInDirectory(home.WorkDir(), QStringLiteral("ReportTemp.htm")).isEmpty());
}

void TestTextRules::dataDirectoryPrefersWorkingDirectory()
{
    TestHome home;
    // Nothing in the working directory: the shipped data is found further down the list.
    QCOMPARE(DataFiles::DataDirectory(), QDir(TestHome::ShippedDataDir()).absolutePath() + QLatin1Char('/'));

    home.CopyShippedData({QStringLiteral("qv_logo.gif")});
    QCOMPARE(DataFiles::DataDirectory(), QDir(home.WorkDir()).absolutePath() + QLatin1Char('/'));
}

SIZER_TEST_CLASS(TestTextRules)
#include "TestTextRules.moc"
