/*
 * Checks the rules by which text data are found and read: turning text into integers, cutting a
 * file into lines, matching file names without regard to case, and choosing the data directory.
 * Most tests are tables of cases with their expected results. The line reader is also run on large
 * generated content and compared with a plain character-by-character model kept here, so that its
 * buffering and block scanning cannot change the result. Tests that need files make them in the
 * work directory of a TestHome.
 */
#include "Latin1WorkDir.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "platform/DataFiles.h"
#include "platform/LineReader.h"
#include "platform/StringToInt.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <climits>

#include <sys/stat.h>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void stringToInt_data();
    void stringToInt();
    void lineReaderPieces_data();
    void lineReaderPieces();
    void lineReaderMatchesTheCharacterRules_data();
    void lineReaderMatchesTheCharacterRules();
    void nearMaskMarksTheFirstBytes();
    void dataFilesMatchWithoutCase_data();
    void dataFilesMatchWithoutCase();
    void dataFilesAreRegularFiles_data();
    void dataFilesAreRegularFiles();
    void dataDirectoryPrefersWorkingDirectory_data();
    void dataDirectoryPrefersWorkingDirectory();
    void workingDirectoryWhoseNameIsNotUtf8();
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
    // Blanks are skipped only ahead of the sign; after it the next character must be a digit, or
    // the result is 0.
    QTest::newRow("blank between sign and digits") << "- 5" << 0;
    QTest::newRow("empty") << "" << 0;
    // Nine digits always fit an int, as 999,999,999 is below 2,147,483,647, while ten may not. The
    // rows from here on lie on both sides of that border.
    QTest::newRow("nine digits") << "123456789" << 123456789;
    QTest::newRow("nine digits then a comma") << "987654321,5" << 987654321;
    QTest::newRow("ten digits") << "1234567890" << 1234567890;
    QTest::newRow("int max") << "2147483647" << INT_MAX;
    // The magnitude is one more than INT_MAX, so this value cannot be had by negating a positive
    // int.
    QTest::newRow("int min") << "-2147483648" << INT_MIN;
    QTest::newRow("just over int max clamps") << "2147483648" << INT_MAX;
    // Thirty digits overflow 64 bits as well, so a wider sum clamped only at the end would already
    // have wrapped.
    QTest::newRow("far over clamps") << "123456789012345678901234567890" << INT_MAX;
    QTest::newRow("far under clamps") << "-123456789012345678901234567890" << INT_MIN;
    // In the UTF-8 overload this digit arrives as the two bytes D9 A3, neither of which may count
    // as a digit.
    QTest::newRow("non-ASCII digit is not a digit") << QString::fromUtf8("\u0663") << 0;
}

void TestTextRules::stringToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StringToInt(QStringView(text)), value);
    // The UTF-8 overload must agree with the UTF-16 one on each row. The temporary byte array
    // lives until the comparison is done, so the view into it stays valid.
    QCOMPARE(StringToInt(QByteArrayView(text.toUtf8())), value);
}

void TestTextRules::lineReaderPieces_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("lines keep their line feed") << QByteArray("a\nbc\n") << QList<QByteArray>{"a\n", "bc\n"};
    QTest::newRow("last line without line feed") << QByteArray("a\nb") << QList<QByteArray>{"a\n", "b"};
    QTest::newRow("CR LF reads as LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a\n", "b\n"};
    // The second carriage return is the last byte of the file: with nothing after it, it is no
    // half of a pair and must not be lost.
    QTest::newRow("lone CR stays") << QByteArray("a\rb\n\r") << QList<QByteArray>{"a\rb\n", "\r"};
    QTest::newRow("empty lines") << QByteArray("\n\n") << QList<QByteArray>{"\n", "\n"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
    // The literal is split before the a, which would otherwise be read as one more hex digit of
    // the escape.
    QTest::newRow("byte order mark is kept by the plain reader")
        << QByteArray("\xEF\xBB\xBF" "a\n") << QList<QByteArray>{"\xEF\xBB\xBF" "a\n"};
    // The limit counts characters after translation: the line takes 1,024 bytes in the file but
    // gives a piece of 1,023.
    QTest::newRow("CR LF after 1,022 characters fits one piece")
        << QByteArray(1022, 'c') + "\r\n" << QList<QByteArray>{QByteArray(1022, 'c') + "\n"};
    QTest::newRow("CR LF after 1,023 characters is a piece of its own")
        << QByteArray(1023, 'd') + "\r\n" << QList<QByteArray>{QByteArray(1023, 'd'), "\n"};
    // The carriage return is the 1,023rd character and fills the piece. The reader has to look at
    // the next byte, f, to know that it is no pair.
    QTest::newRow("lone CR at the end of a piece stays in it")
        << QByteArray(1022, 'e') + "\rf\n" << QList<QByteArray>{QByteArray(1022, 'e') + "\r", "f\n"};
    // The content ends just where the second piece is full, and no empty third piece may follow.
    QTest::newRow("no line feed at the end of a 1,023-character piece")
        << QByteArray(2046, 'g') << QList<QByteArray>{QByteArray(1023, 'g'), QByteArray(1023, 'g')};

    const QByteArray exact(1023, 'x');
    QTest::newRow("1,023 characters then line feed")
        << exact + "\n" << QList<QByteArray>{exact, "\n"};
    QTest::newRow("1,022 characters and line feed fit") << QByteArray(1022, 'y') + "\n"
                                                        << QList<QByteArray>{QByteArray(1022, 'y') + "\n"};

    // A CR LF pair that straddles the reader's 64 KiB chunk boundary.
    QByteArray straddle(64 * 1024 - 1, 'z');
    // A line feed at every 1,000th offset keeps the lines below the piece limit, so the only
    // special place is the chunk boundary.
    for (qsizetype i = 1000; i < straddle.size(); i += 1000)
        straddle[i] = '\n';
    // The filler is 65,535 bytes long, so the carriage return is the last byte of the first 64 KiB
    // and the line feed the first byte after it.
    straddle += "\r\nend\n";
    QList<QByteArray> expected;
    qsizetype start = 0;
    const QByteArray translated = QByteArray(straddle).replace("\r\n", "\n");
    while (start < translated.size()) {
        const qsizetype feed = translated.indexOf('\n', start);
        // The text ends in a line feed, so one is always found; a -1 here would make end 0 and the
        // loop would not finish. For the first line the feed is at 1000 and end is min(1001, 1023)
        // = 1001.
        const qsizetype end = std::min(feed + 1, start + 1023);
        expected << translated.mid(start, end - start);
        start = end;
    }
    QTest::newRow("CR LF across a chunk boundary") << straddle << expected;
}

namespace {

// Every line the reader gives for content, through its copying read (Line
// QByteArray) or its view into the buffer (QByteArrayView); after the last,
// a further read must find the end too.
template <typename Line>
QList<QByteArray> ReadAllLines(const QByteArray& content)
{
    TestHome home;
    const QString path = home.WorkDir() + QStringLiteral("/text.txt");
    TestHome::WriteFile(path, content);

    LineReader reader;
    // QVERIFY cannot be used in a function that returns a value, so a failure is reported as a
    // line that no expected list holds.
    if (!reader.Open(path))
        return {QByteArrayLiteral("(the file did not open)")};
    QList<QByteArray> got;
    Line line;
    // The bytes are copied out at once, because a view into the reader's buffer need not outlast
    // the next read.
    while (reader.ReadLine(line))
        got << QByteArray(line.data(), line.size());
    if (reader.ReadLine(line))
        got << QByteArrayLiteral("(a read after the end)");
    return got;
}

}

void TestTextRules::lineReaderPieces()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, lines);

    QCOMPARE(ReadAllLines<QByteArray>(content), lines);
}

namespace {

// The line rules one character at a time: a carriage return and line feed pair
// becomes a line feed, then a piece ends after a line feed or at 1,023 characters.
QList<QByteArray> CharacterRuleLines(const QByteArray& content)
{
    QList<QByteArray> lines;
    QByteArray piece;
    for (qsizetype i = 0; i < content.size(); ++i) {
        // The carriage return of a pair is dropped before it is counted. After 1,023 other
        // characters the piece has already been closed, so the line feed of the pair makes a piece
        // alone.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            continue;
        piece += content[i];
        // A line feed that is also the 1,023rd character meets both conditions but closes the
        // piece once, so no empty piece follows.
        if (content[i] == '\n' || piece.size() == LineReader::MaxPiece) {
            lines << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        lines << piece;
    return lines;
}

// Lines of lengths from shortest to longest, each ending in a line feed, a
// pair or (now and then) nothing, until the content passes size bytes.
QByteArray MixedLines(quint32 seed, int shortest, int longest, qsizetype size)
{
    // The fixed seed gives the same content in each run, so a failing line number can be found
    // again.
    QRandomGenerator random(seed);
    QByteArray content;
    while (content.size() < size) {
        // The upper bound of bounded() is exclusive, hence the added one.
        const int length = random.bounded(shortest, longest + 1);
        // The literal has 14 characters, picked by index 0 to 13, which leaves out its closing
        // null. A carriage return among them may stand alone or, as the last of a line, form a
        // pair with the line feed that follows.
        for (int i = 0; i < length; ++i)
            content += "0123456789,x \r"[random.bounded(14)];
        // Of ten equally likely values six give a line feed, three a pair and one nothing; with
        // nothing, the next line runs on from this one.
        const int end = random.bounded(10);
        content += end < 6 ? "\n" : end < 9 ? "\r\n" : "";
    }
    return content;
}

}

void TestTextRules::lineReaderMatchesTheCharacterRules_data()
{
    QTest::addColumn<QByteArray>("content");

    // Sizes beyond the reader's chunk, so that lines straddle its refills.
    QTest::newRow("short lines") << MixedLines(1, 0, 90, 700'000);
    QTest::newRow("lines about one block long") << MixedLines(2, 50, 140, 700'000);
    QTest::newRow("lines about a piece long") << MixedLines(3, 1000, 1100, 700'000);
    QTest::newRow("short and very long lines") << MixedLines(4, 0, 3000, 700'000);
    QTest::newRow("empty lines and pairs only") << MixedLines(5, 0, 1, 300'000);
    // This makes 586 full pieces and a last one of 522 characters, all of them cut by the length
    // limit alone.
    QTest::newRow("no line end at all") << QByteArray(600'000, '7');
}

void TestTextRules::lineReaderMatchesTheCharacterRules()
{
    QFETCH(QByteArray, content);

    // Reads through views, where lineReaderPieces uses the copying read, so both forms are
    // covered.
    const QList<QByteArray> got = ReadAllLines<QByteArrayView>(content);
    const QList<QByteArray> expected = CharacterRuleLines(content);
    // Equal sizes are required first, so that the index below is valid in both lists. A mismatch
    // then names its line instead of printing the whole content.
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got[i] == expected[i], qPrintable(QStringLiteral("line %1").arg(i)));
}

void TestTextRules::nearMaskMarksTheFirstBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 80; ++i)
        bytes += i % 3 == 0 || i == 63 ? ',' : 'a';
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        // The view stops at n though the buffer goes on, so a match beyond the view would show:
        // with n = 3 the comma at index 3 must stay out and the mask is 1.
        const QByteArrayView view(bytes.constData(), n);
        quint64 expected = 0;
        // Bit b stands for byte b: four bytes ",aa," give 1 + 8 = 9. Only 64 bytes have a bit, so
        // longer views keep the mask of the first 64, and the comma at index 66 must not appear.
        // The widening comes before the shift, which goes up to 63.
        for (qsizetype b = 0; b < std::min<qsizetype>(n, 64); ++b)
            expected |= quint64(view[b] == ',') << b;
        QVERIFY2(LineReader::NearMask(view, ',') == expected, qPrintable(QStringLiteral("%1 bytes").arg(n)));
    }
}

void TestTextRules::dataFilesMatchWithoutCase_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::newRow("another case") << QStringList{QStringLiteral("perfdata.TXT")} << QStringLiteral("PerfData.txt")
                                  << QStringLiteral("perfdata.TXT");
    QTest::newRow("the exact name before another case")
        << QStringList{QStringLiteral("PERFDATA.TXT"), QStringLiteral("PerfData.txt")} << QStringLiteral("PerfData.txt")
        << QStringLiteral("PerfData.txt");
    // Capitals sort before small letters, so PERFDATA.TXT wins although it is created second.
    QTest::newRow("of two other cases, the first in name order")
        << QStringList{QStringLiteral("perfdata.TXT"), QStringLiteral("PERFDATA.TXT")} << QStringLiteral("PerfData.txt")
        << QStringLiteral("PERFDATA.TXT");
    QTest::newRow("a longer name") << QStringList{QStringLiteral("PerfData.txt.bak")} << QStringLiteral("PerfData.txt")
                                   << QString();
    QTest::newRow("another file") << QStringList{QStringLiteral("PerfData.txt")} << QStringLiteral("ReportTemp.htm")
                                  << QString();
    // Case folding goes beyond ASCII: the Kelvin sign folds to k.
    QTest::newRow("a name beyond ASCII") << QStringList{QStringLiteral("kilo.txt")}
                                         << QString(QChar(0x212A)) + QStringLiteral("ilo.txt") << QStringLiteral("kilo.txt");
    // The reverse of the row above: here the name on disk needs folding, so both sides have to be
    // folded.
    QTest::newRow("an entry beyond ASCII") << QStringList{QString(QChar(0x212A)) + QStringLiteral("ilo.txt")}
                                           << QStringLiteral("KILO.txt") << QString(QChar(0x212A)) + QStringLiteral("ilo.txt");
}

void TestTextRules::dataFilesMatchWithoutCase()
{
    QFETCH(QStringList, present);
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    TestHome home;
    for (const QString& name : std::as_const(present))
        TestHome::WriteFile(home.WorkDir() + QLatin1Char('/') + name, {});
    // The path must carry the name as it is spelled on disk, not as it was asked for; no match
    // gives an empty string.
    QCOMPARE(DataFiles::FindInDirectory(home.WorkDir(), wanted),
             found.isEmpty() ? QString() : home.WorkDir() + QLatin1Char('/') + found);
}

void TestTextRules::dataFilesAreRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("found");
    // Kept apart from found because the two differ for a directory, which the search by name
    // reports but the reader refuses.
    QTest::addColumn<bool>("readable");
    QTest::newRow("regular file") << "file" << true << true;
    QTest::newRow("link to a regular file") << "link to file" << true << true;
    QTest::newRow("pipe") << "fifo" << false << false;
    QTest::newRow("link to an endless device") << "link to /dev/zero" << false << false;
    QTest::newRow("directory: there, but not readable") << "directory" << true << false;
}

void TestTextRules::dataFilesAreRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, found);
    QFETCH(bool, readable);

    TestHome home;
    const QString path = home.WorkDir() + QStringLiteral("/PerfData.txt");
    const QString target = home.WorkDir() + QStringLiteral("/target.txt");
    // A regular file is written at the path itself. For the other kinds the content goes to the
    // target, which only the link to a file uses, and the path stays free for what is made below.
    QFile file(kind == QLatin1String("file") ? path : target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("100,A\n");
    file.close();
    if (kind == QLatin1String("link to file"))
        QVERIFY(QFile::link(target, path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));

    QCOMPARE(!DataFiles::FindInDirectory(home.WorkDir(), QStringLiteral("perfdata.txt")).isEmpty(), found);
    // Opening a pipe would wait for a writer; the reader refuses anything but a regular file.
    LineReader reader;
    QCOMPARE(reader.Open(path), readable);
    QByteArray line;
    // After a refused open a read must fail too, so one flag serves both checks.
    QCOMPARE(reader.ReadLine(line), readable);
}

void TestTextRules::dataDirectoryPrefersWorkingDirectory_data()
{
    QTest::addColumn<QStringList>("inWorkDir");
    QTest::addColumn<bool>("workDirChosen");
    QTest::newRow("nothing") << QStringList() << false;
    // A saved report leaves its logo beside it; that folder must not hide the installation.
    QTest::newRow("a saved report's logo") << QStringList{QStringLiteral("qv_logo.gif")} << false;
    QTest::newRow("two of three") << QStringList{QStringLiteral("qv_logo.gif"), QStringLiteral("ReportTemp.htm")}
                                  << false;
    // The list is taken from the code under test, so this row stays complete when a required file
    // is added.
    QTest::newRow("the whole set") << DataFiles::RequiredFiles() << true;
}

void TestTextRules::dataDirectoryPrefersWorkingDirectory()
{
    QFETCH(QStringList, inWorkDir);
    QFETCH(bool, workDirChosen);
    TestHome home;
    for (const QString& name : std::as_const(inWorkDir))
        QVERIFY(QFile::copy(TestHome::ShippedDataDir() + QLatin1Char('/') + name,
                            home.WorkDir() + QLatin1Char('/') + name));
    const QString expected = workDirChosen ? home.WorkDir() : TestHome::ShippedDataDir();
    // The directory is given as an absolute path ending in a slash; absolutePath() gives none
    // here, so one is added.
    QCOMPARE(DataFiles::DataDirectory(), QDir(expected).absolutePath() + QLatin1Char('/'));
}

void TestTextRules::workingDirectoryWhoseNameIsNotUtf8()
{
    // A folder named in Latin-1 holding a whole set of its own: its data are
    // the ones read, not the installation's.
    TestHome home;
    const QByteArray ownData = "300,Orvane Mini 300,Pentium 200MHz,1,1,1,MT|MR\n";
    const Latin1WorkDir dir(home.WorkDir(), ownData);
    QVERIFY(dir.IsEntered());

    // The folder's name passes through QString on its way from the directory choice to the search
    // and then to the open, and its bytes must survive each step for the file to be found.
    const QString found = DataFiles::FindInDirectory(DataFiles::DataDirectory(), QStringLiteral("PerfData.txt"));
    LineReader reader;
    QVERIFY2(reader.Open(found), qPrintable(found));
    QByteArray line;
    QVERIFY(reader.ReadLine(line));
    // ReadLine keeps the line feed, so the line equals the whole of the content written.
    QCOMPARE(line, ownData);
}

SIZER_TEST_CLASS(TestTextRules)
#include "TestTextRules.moc"
