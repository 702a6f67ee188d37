#include "TestClassRegistry.h"
#include "postoffice/PostOfficeDirectoryFile.h"
#include "postoffice/PostOfficeDirectoryReader.h"

#include <QBuffer>
#include <QTest>

namespace {

// An entry with its own copy of the address, which the reads only point to.
struct KeptEntry {
    quint32 type = 0;
    QByteArray address;
};

struct Read {
    QList<KeptEntry> entries;
    // What ended the reading, so that a clean end and a bad line after the same entries still
    // compare as different.
    PostOfficeDirectoryFile::Outcome last = PostOfficeDirectoryFile::Outcome::End;
};

// Every entry up to the end or the first bad line, by the device's own line reads.
Read ByDevice(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Read read;
    QByteArray line;
    PostOfficeLibrary::Entry entry;
    while ((read.last = PostOfficeDirectoryFile::ReadEntry(device, line, entry)) == PostOfficeDirectoryFile::Outcome::Ok)
        read.entries.append({entry.type, entry.address.toByteArray()});
    return read;
}

Read ByReader(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PostOfficeDirectoryReader reader(device);
    Read read;
    PostOfficeLibrary::Entry entry;
    while ((read.last = reader.ReadEntry(entry)) == PostOfficeDirectoryFile::Outcome::Ok)
        read.entries.append({entry.type, entry.address.toByteArray()});
    return read;
}

// The reader's entries and outcome against the device's, for the same bytes.
void CompareReads(const QByteArray& bytes)
{
    const Read expected = ByDevice(bytes);
    const Read read = ByReader(bytes);
    QCOMPARE(read.last, expected.last);
    QCOMPARE(read.entries.size(), expected.entries.size());
    for (qsizetype i = 0; i < read.entries.size(); ++i) {
        QCOMPARE(read.entries[i].type, expected.entries[i].type);
        QCOMPARE(read.entries[i].address, expected.entries[i].address);
    }
}

// A line of exactly length bytes before its line end: a type code, a tab and letters.
QByteArray LineOf(qsizetype length)
{
    // The 3 bytes taken off are "45" and the tab: LineOf(1026) holds 1023 letters. The length must
    // be at least 3.
    return "45\t" + QByteArray(length - 3, 'a');
}

}

class TestPostOfficeDirectoryReader : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheDeviceReads_data();
    void sameAsTheDeviceReads();
    void sameAtEveryPlace_data();
    void sameAtEveryPlace();
    void seeksBackAndOn();
};

void TestPostOfficeDirectoryReader::sameAsTheDeviceReads_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const qsizetype longest = PostOfficeDirectoryFile::MaxLineBytes;
    // Leading blanks keep a line this long within the address's limit.
    const auto padded = [](qsizetype length) { return QByteArray(length - 1026, ' ') + LineOf(1026); };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("comments, blank lines, CRLF") << QByteArray("# a\n\n  \r\n45\tAnn\r\n  # b\n259 Bob\n");
    QTest::newRow("no line end at the end") << QByteArray("45\tAnn\n45\tBob");
    QTest::newRow("longest line") << QByteArray(padded(longest - 1) + "\n45\tAnn\n");
    QTest::newRow("one byte longer") << QByteArray(padded(longest) + "\n45\tAnn\n");
    QTest::newRow("longest last line without a line end") << padded(longest);
    QTest::newRow("one byte longer without a line end") << padded(longest + 1);
    QTest::newRow("address too long") << QByteArray(LineOf(1027) + "\n");
    QTest::newRow("UTF-8 and a bad byte") << QByteArray("45\tJos\xc3\xa9\n45\tJos\xe9\n");
    QTest::newRow("control character") << QByteArray("45\tAnn\n45\tA\x7fn\n");
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i % 3 == 0 ? 273 : 45) + '\t' + "Entry " + QByteArray::number(i) + " at HQ\n";
    QTest::newRow("across many buffer fills") << many;
    QTest::newRow("a long line across a fill") << QByteArray(many + padded(longest) + "\n");
    // Lines of every length up to a few blocks of 64 bytes, some with blanks
    // or a carriage return at the end, some comments.
    QByteArray varied;
    for (int i = 0; i < 6000; ++i) {
        const int length = 1 + (i * 37) % 300;
        varied += i % 11 == 0 ? '#' + QByteArray(length, 'c') : "45\t" + QByteArray(length, char('a' + i % 26));
        varied += i % 7 == 0 ? " \r\n" : "\n";
    }
    QTest::newRow("lines of many lengths") << varied;
}

void TestPostOfficeDirectoryReader::sameAsTheDeviceReads()
{
    QFETCH(QByteArray, bytes);
    CompareReads(bytes);
}

// Lines next to a plain one: each is read as the device reads it wherever it
// starts within 64 bytes, at the start and near the end of the reader's buffer.
void TestPostOfficeDirectoryReader::sameAtEveryPlace_data()
{
    QTest::addColumn<QByteArray>("line");

    const QByteArray longest = QByteArray(72, '0') + LineOf(1026);
    QTest::newRow("plain") << QByteArray("45\tAnn");
    QTest::newRow("nine digits") << QByteArray("123456789\tAnn");
    QTest::newRow("ten digits") << QByteArray("1234567890\tAnn");
    QTest::newRow("largest type") << QByteArray("4294967295\tAnn");
    QTest::newRow("type too large") << QByteArray("4294967296\tAnn");
    QTest::newRow("leading zeros") << QByteArray("0000000000045\tAnn");
    QTest::newRow("no type") << QByteArray("\tAnn");
    QTest::newRow("not a digit") << QByteArray("45x\tAnn");
    QTest::newRow("minus") << QByteArray("-45\tAnn");
    QTest::newRow("blank separator") << QByteArray("45 Ann");
    QTest::newRow("two blanks") << QByteArray("45  Ann");
    QTest::newRow("blank after the tab") << QByteArray("45\t Ann");
    QTest::newRow("blank at the end") << QByteArray("45\tAnn ");
    QTest::newRow("tab at the end") << QByteArray("45\tAnn\t");
    QTest::newRow("no address") << QByteArray("45\t");
    QTest::newRow("two tabs") << QByteArray("45\t\t");
    QTest::newRow("type alone") << QByteArray("45");
    QTest::newRow("leading tab") << QByteArray("\t45\tAnn");
    QTest::newRow("leading blank") << QByteArray(" 45\tAnn");
    QTest::newRow("comment") << QByteArray("#45\tAnn");
    QTest::newRow("blank line") << QByteArray();
    QTest::newRow("carriage return") << QByteArray("45\tAnn\r");
    QTest::newRow("tab inside") << QByteArray("45\tAnn\tLee");
    QTest::newRow("UTF-8") << QByteArray("45\tJos\xc3\xa9");
    QTest::newRow("bad UTF-8") << QByteArray("45\tJos\xe9");
    QTest::newRow("DEL") << QByteArray("45\tA\x7fn");
    QTest::newRow("control character") << QByteArray("45\tA\x01n");
    QTest::newRow("longest address") << LineOf(1026);
    QTest::newRow("address too long") << LineOf(1027);
    QTest::newRow("longest line") << longest;
    QTest::newRow("line too long") << QByteArray('0' + longest);
}

void TestPostOfficeDirectoryReader::sameAtEveryPlace()
{
    QFETCH(QByteArray, line);
    // Long comments bring the line near the end of the first buffer fill.
    QByteArray nearFill;
    while (nearFill.size() < 64 * 1024 - 1400)
        nearFill += '#' + QByteArray(1000, 'c') + '\n';
    nearFill += QByteArray(64 * 1024 - 300 - nearFill.size(), '\n');
    for (const QByteArray& before : {QByteArray(), nearFill}) {
        for (int shift = 0; shift < 64; ++shift) {
            const QByteArray bytes = before + LineOf(4 + shift) + '\n' + line + "\n45\tBob\n";
            CompareReads(bytes);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestPostOfficeDirectoryReader::seeksBackAndOn()
{
    QByteArray bytes = "Version: 1\n";
    QList<qint64> starts;
    for (int i = 0; i < 10000; ++i) {
        starts << bytes.size();
        bytes += "45\tUser" + QByteArray::number(i) + '\n';
    }
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    device.readLine();
    PostOfficeDirectoryReader reader(device);
    QCOMPARE(reader.Pos(), starts[0]);

    PostOfficeLibrary::Entry entry;
    for (int i = 0; i < 9000; ++i)
        QCOMPARE(reader.ReadEntry(entry), PostOfficeDirectoryFile::Outcome::Ok);
    QCOMPARE(reader.Pos(), starts[9000]);
    // Back into what the buffer still holds, back beyond it, and on past it.
    for (int i : {8990, 3, 9999, 0}) {
        QVERIFY(reader.Seek(starts[i]));
        QCOMPARE(reader.ReadEntry(entry), PostOfficeDirectoryFile::Outcome::Ok);
        QCOMPARE(entry.address, QByteArray("User" + QByteArray::number(i)));
        QCOMPARE(reader.Pos(), i + 1 < starts.size() ? starts[i + 1] : qint64(bytes.size()));
    }
    QVERIFY(reader.Seek(qint64(bytes.size())));
    QCOMPARE(reader.ReadEntry(entry), PostOfficeDirectoryFile::Outcome::End);
}

SIZER_TEST_CLASS(TestPostOfficeDirectoryReader)
#include "TestPostOfficeDirectoryReader.moc"
