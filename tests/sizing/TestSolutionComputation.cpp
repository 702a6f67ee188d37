/*
 * Checks how rows of PerfData.txt turn into server solutions, and which progress calls and
 * messages come with them. A test writes the data file into the home made by init(), fills a
 * CSizingInputs and hands both to ComputeSolutions() with a recording progress window.
 * DescribeAll() then turns the resulting array into text, so one comparison covers count, order
 * and fields. A test that provokes a message has to announce it to m_boxes before it computes.
 */
#include "MessageTexts.h"
#include "ScriptedMessageBoxes.h"
#include "configurator/ConfiguratorChecker.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "platform/ProgressService.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"

#include <QTest>

#include <climits>

namespace {

// Records what the computation does with its progress window.
class RecordingProgress : public ProgressService {
public:
    void Start() override { calls << QStringLiteral("start"); }
    void SetProgress(int n) override { calls << QString::number(n); }
    void Finish() override { calls << QStringLiteral("finish"); }
    QStringList calls;
};

// The user closes the program once the bar has been set this many times.
class ClosingProgress : public RecordingProgress {
public:
    explicit ClosingProgress(int closeAfter)
        : m_closeAfter(closeAfter)
    {
    }
    // The list also holds "start", hence > and not >=. With m_closeAfter 3 the answer turns true
    // at size 4, after start, 0, 1 and 2, and stays true because the list only grows.
    bool CloseRequested() const override { return calls.size() > m_closeAfter; }

private:
    int m_closeAfter;
};

// Servers, model, processor, CPUs, memory, storage, availability and system of a solution.
QString Describe(const CSolution& s)
{
    // Storage is rounded to four decimals, so 40 GB over three servers compares as 13.3333 in
    // spite of its endless fraction. A whole solution reads, for example,
    // 3xA|PA|2|333|13.3333|0|AT.
    return QString::asprintf("%dx%s|%s|%d|%d|%.4f|%d|%s", s.m_nNumServers, qPrintable(s.m_strModel),
                             qPrintable(s.m_strProcessor), s.m_nNumCPUs, s.m_nMemoryMB, s.m_dStorageGB,
                             s.m_nAvailability, qPrintable(s.m_strSystem));
}

QStringList DescribeAll(CSolutionArray& solutions)
{
    QStringList lines;
    for (int i = 0; i < solutions.m_nCount; ++i)
        lines << Describe(solutions.m_pData[i]);
    return lines;
}

// All twelve rows qualify for 500 users, two more than a computation keeps. The running number in
// model and part shows which ones were kept.
QByteArray TwelveRows()
{
    QByteArray rows;
    for (int i = 1; i <= 12; ++i)
        rows += QStringLiteral("1000,M%1,P,2,0,2,T%1|R%1\n").arg(i).toUtf8();
    return rows;
}

QStringList TenOfTwelve()
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("1xM%1|P|2|1000|40.0000|0|T%1").arg(i);
    return lines;
}

// Takes the literal by its array size, which keeps zero bytes inside the text; a conversion from
// const char* would stop at the first one. N counts the terminating zero, hence N - 1.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

}

class TestSolutionComputation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void raidScaling_data();
    void raidScaling();
    void selectionRules_data();
    void selectionRules();
    void answersTravelIntoEachSolution();
    void malformedRowsAreSkipped_data();
    void malformedRowsAreSkipped();
    void progressRunsFromFirstLineToFull();
    void missingDataFileReportsAndKeepsNothing();
    void noSolutionEmptiesListThenShowsMessageThenDisablesButtons();
    void earlierSolutionsAreDiscarded();
    void closingTheProgramStopsTheReadQuietly();
    void longReadReportsEveryLineUpToAFullBarThenNowAndThen();
    void closingLateInALongReadStopsIt();

private:
    void WriteData(const QByteArray& content) const;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
};

// Qt Test calls this before each test function and each data row, so every row starts with a new
// home and new boxes. The test for a missing file relies on that and simply writes none.
void TestSolutionComputation::init()
{
    m_home = std::make_unique<TestHome>();
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
}

void TestSolutionComputation::cleanup()
{
    m_home.reset();
    END_MESSAGE_BOXES(m_boxes);
}

// The tests pass ComputeSolutions() this same directory with a slash at its end.
void TestSolutionComputation::WriteData(const QByteArray& content) const
{
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), content);
}

// RAID 5 multiplies by 0.83, RAID 1 by 1.125, and the other levels tried here leave the value
// alone. The fraction is cut off, not rounded: 1001 gives 830.83 and so 830, 7 gives 7.875 and so
// 7. Cutting toward zero makes -8.3 into -8, where rounding down would give -9.
void TestSolutionComputation::raidScaling_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("raid");
    QTest::addColumn<int>("expected");
    QTest::newRow("RAID 5 1000") << 1000 << 5 << 830;
    QTest::newRow("RAID 5 1001") << 1001 << 5 << 830;
    QTest::newRow("RAID 5 10") << 10 << 5 << 8;
    QTest::newRow("RAID 5 500") << 500 << 5 << 415;
    QTest::newRow("RAID 1 1000") << 1000 << 1 << 1125;
    QTest::newRow("RAID 1 7 truncates") << 7 << 1 << 7;
    QTest::newRow("RAID 0") << 1000 << 0 << 1000;
    QTest::newRow("other level as RAID 0") << 1000 << 3 << 1000;
    QTest::newRow("negative truncates toward zero") << -10 << 5 << -8;
    QTest::newRow("RAID 1 beyond int range") << INT_MAX << 1 << INT_MAX;
    QTest::newRow("RAID 1 below int range") << INT_MIN << 1 << INT_MIN;
}

void TestSolutionComputation::raidScaling()
{
    QFETCH(int, value);
    QFETCH(int, raid);
    QFETCH(int, expected);
    QCOMPARE(ScaleByRaid(value, raid), expected);
}

// A row holds user capacity, model, processor, CPUs, offered availability, a number the CPU count
// must reach when several servers are used, and the tower and rack parts split by a bar. Users are
// compared with maxServerUsers scaled by RAID: up to that limit one server must carry them all,
// above it a row is multiplied into as many servers as it needs. Solutions keep the order of the
// rows.
void TestSolutionComputation::selectionRules_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("maxServerUsers");
    QTest::addColumn<int>("raid");
    QTest::addColumn<int>("availability");
    QTest::addColumn<QString>("formFactor");
    QTest::addColumn<QStringList>("expected");

    // Memory 1000 MB and 40 GB total storage throughout.
    QTest::newRow("800 users fit one server of 1200, not of 600")
        << QByteArray("1200,Big,PB,2,0,2,BT|BR\n600,Small,PS,2,0,2,ST|SR\n1000,Top,PT,4,0,2,TT|TR\n") << 800
        << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xBig|PB|2|1000|40.0000|0|BT", "1xTop|PT|4|1000|40.0000|0|TT"};
    // 2500 / 1000 rounds up to 3 servers, which share memory and storage: 1000 / 3 = 333 MB and 40
    // / 3 = 13.3333 GB. Row B drops out because its 2 CPUs fall short of the 4 in its sixth field.
    // A single server is not held to that number, as the row with exactly 1000 users shows.
    QTest::newRow("2500 users need three servers of 1000")
        << QByteArray("1000,A,PA,2,0,2,AT|AR\n1000,B,PB,2,0,4,BT|BR\n1000,C,PC,4,0,4,CT|CR\n") << 2500 << 1000
        << 0 << 0 << "Tower"
        << QStringList{"3xA|PA|2|333|13.3333|0|AT", "3xC|PC|4|333|13.3333|0|CT"};
    // Limit and capacities are both scaled: 1000 becomes 1125 and carries 1100 users, 900 becomes
    // 1012 and does not.
    QTest::newRow("RAID 1 limit 1125 carries 1100 with doubled storage")
        << QByteArray("1000,A,P,2,0,2,AT|AR\n900,B,P,2,0,2,BT|BR\n") << 1100 << 1000 << 1 << 0 << "Tower"
        << QStringList{"1xA|P|2|1000|80.0000|0|AT"};
    // One user above 1125 is enough to need several servers: 1126 / 1125 rounds up to 2. They
    // share the plain 40 GB, without the doubling.
    QTest::newRow("RAID 1 above the limit: no storage factor")
        << QByteArray("1000,A,P,2,0,2,AT|AR\n") << 1126 << 1000 << 1 << 0 << "Tower"
        << QStringList{"2xA|P|2|500|20.0000|0|AT"};
    // The limit of 1000 shrinks to 830, so 900 users need several servers. Capacity 500 counts as
    // 415, and 900 / 415 rounds up to 3.
    QTest::newRow("RAID 5 limit 830: three servers without the 1.5 factor")
        << QByteArray("500,A,P,2,0,2,AT|AR\n") << 900 << 1000 << 5 << 0 << "Tower"
        << QStringList{"3xA|P|2|333|13.3333|0|AT"};
    QTest::newRow("RAID 5 one server with storage times 1.5")
        << QByteArray("1000,A,P,2,0,2,AT|AR\n") << 830 << 1000 << 5 << 0 << "Tower"
        << QStringList{"1xA|P|2|1000|60.0000|0|AT"};
    QTest::newRow("availability 2 skips rows offering 0 and 1")
        << QByteArray("1000,A0,P,2,0,2,T0|R0\n1000,A1,P,2,1,2,T1|R1\n1000,A2,P,2,2,2,T2|R2\n") << 500 << 1000 << 0
        << 2 << "Tower" << QStringList{"1xA2|P|2|1000|40.0000|2|T2"};
    // The solution carries the availability that was asked for, 1, not the 2 that the row offers.
    QTest::newRow("availability 1 takes rows offering more")
        << QByteArray("1000,A0,P,2,0,2,T0|R0\n1000,A2,P,2,2,2,T2|R2\n") << 500 << 1000 << 0 << 1 << "Tower"
        << QStringList{"1xA2|P|2|1000|40.0000|1|T2"};
    // Only the part selected by the form factor is tested for NULL. Row A has just a rack part and
    // row B just a tower part, so the same data gives A here and B for Tower in the next case.
    QTest::newRow("22U takes the rack part after a NULL tower part")
        << QByteArray("1000,A,P,2,0,2,NULL|RACK1\n1000,B,P,2,0,2,T2|NULL\n") << 500 << 1000 << 0 << 0 << "22U"
        << QStringList{"1xA|P|2|1000|40.0000|0|RACK1"};
    QTest::newRow("Tower skips a NULL tower part")
        << QByteArray("1000,A,P,2,0,2,NULL|RACK1\n1000,B,P,2,0,2,T2|NULL\n") << 500 << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xB|P|2|1000|40.0000|0|T2"};
    QTest::newRow("NULL anywhere in the part, case-sensitive")
        << QByteArray("1000,A,P,2,0,2,xNULLx|R\n1000,B,P,2,0,2,null|R\n") << 500 << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xB|P|2|1000|40.0000|0|null"};
    // Without a bar the tower side is empty and the rack side is the whole field. Empty is not the
    // same as NULL, so the Tower case below still yields a solution, with nothing after the last
    // bar of its text.
    QTest::newRow("no bar: empty tower part, whole field for racks")
        << QByteArray("1000,A,P,2,0,2,ONLY\n") << 500 << 1000 << 0 << 0 << "42U"
        << QStringList{"1xA|P|2|1000|40.0000|0|ONLY"};
    QTest::newRow("no bar: Tower gets an empty system")
        << QByteArray("1000,A,P,2,0,2,ONLY\n") << 500 << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xA|P|2|1000|40.0000|0|"};
    QTest::newRow("form factor compared exactly")
        << QByteArray("1000,A,P,2,0,2,T|R\n") << 500 << 1000 << 0 << 0 << "tower"
        << QStringList{"1xA|P|2|1000|40.0000|0|R"};
    QTest::newRow("twelve usable rows give the first ten") << TwelveRows() << 500 << 1000 << 0 << 0 << "Tower"
                                                            << TenOfTwelve();
    QTest::newRow("users equal to the limit fit one server")
        << QByteArray("1000,A,P,2,0,4,AT|AR\n") << 1000 << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xA|P|2|1000|40.0000|0|AT"};
    QTest::newRow("users equal to a capacity are carried by it")
        << QByteArray("700,A,P,2,0,2,AT|AR\n699,B,P,2,0,2,BT|BR\n") << 700 << 1000 << 0 << 0 << "Tower"
        << QStringList{"1xA|P|2|1000|40.0000|0|AT"};
    // With a limit of 0, 500 users take the path for several servers. Row A counts as 1125 there
    // and still needs only one, yet its storage is not doubled in spite of RAID 1. Row B fails
    // with 2 CPUs against 3. Row C counts as 337 and needs 2 servers.
    QTest::newRow("start-up maximum 0: every row sized for several servers")
        << QByteArray("1000,A,P,2,0,2,AT|AR\n1000,B,P,2,0,3,BT|BR\n300,C,P,2,0,1,CT|CR\n") << 500 << 0 << 1 << 0
        << "Tower" << QStringList{"1xA|P|2|1000|40.0000|0|AT", "2xC|P|2|500|20.0000|0|CT"};
    // The number of servers comes from dividing by the capacity, so a capacity of 0 has to be
    // ruled out first. An empty field counts as 0.
    QTest::newRow("capacity 0 or empty never yields")
        << QByteArray("0,A,P,2,0,2,AT|AR\n,B,P,2,0,2,BT|BR\n\n") << 500 << 0 << 0 << 0 << "Tower" << QStringList{};
    QTest::newRow("capacity 0 never carries users on one server")
        << QByteArray("0,A,P,2,0,2,AT|AR\n") << 1 << 1000 << 0 << 0 << "Tower" << QStringList{};
}

void TestSolutionComputation::selectionRules()
{
    QFETCH(QByteArray, data);
    QFETCH(int, users);
    QFETCH(int, maxServerUsers);
    QFETCH(int, raid);
    QFETCH(int, availability);
    QFETCH(QString, formFactor);
    QFETCH(QStringList, expected);

    WriteData(data);
    CSizingInputs inputs(users, 0.0);
    inputs.SetMemoryMB(1000);
    inputs.SetTotalStorage(40.0);
    inputs.SetRaidLevel(raid);
    inputs.SetAvailability(availability);
    inputs.SetFormFactor(formFactor);
    // Cases without a solution also bring up a message, and the return value is then 0 instead of
    // 1.
    if (expected.isEmpty())
        m_boxes->Expect(MessageTexts::NoConfiguration);

    int check = 0;
    RecordingProgress progress;
    const int result = ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), maxServerUsers, check, ConfiguratorChecker(), progress);
    QCOMPARE(DescribeAll(inputs.m_solutions), expected);
    QCOMPARE(result, expected.isEmpty() ? 0 : 1);
    QCOMPARE(check, 0);
}

void TestSolutionComputation::answersTravelIntoEachSolution()
{
    WriteData("1000,A,P,2,0,2,AT|AR\n");
    CSizingInputs inputs(900, 0.0);
    inputs.SetFormFactor(QStringLiteral("36U"));
    inputs.SetDriveSize(QStringLiteral("18-10K"));
    inputs.SetTapeTechnology(QStringLiteral("SLR"));
    inputs.SetNumTape(2);
    inputs.SetDiskController(QStringLiteral("Fibre"));
    inputs.SetDiskPlacement(0);
    inputs.SetRaidLevel(5);
    int check = 0;
    RecordingProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(inputs.m_solutions.m_nCount, 1);
    const CSolution& s = inputs.m_solutions.m_pData[0];
    QCOMPARE(s.m_strFormFactor, QStringLiteral("36U"));
    QCOMPARE(s.m_strDriveSize, QStringLiteral("18-10K"));
    QCOMPARE(s.m_strTapeTechnology, QStringLiteral("SLR"));
    QCOMPARE(s.m_nNumTape, 2);
    QCOMPARE(s.m_strDiskController, QStringLiteral("Fibre"));
    QCOMPARE(s.m_nDiskPlacement, 0);
    QCOMPARE(s.m_nRaidLevel, 5);
    QCOMPARE(s.m_strSystem, QStringLiteral("AR"));
    QCOMPARE(s.m_nNumServers, 2); // 900 users above the RAID 5 limit of 830, capacity 830
}

void TestSolutionComputation::malformedRowsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    const QByteArray good = "1000,Good,P,2,0,2,GT|GR\n";
    QTest::newRow("short rows") << QByteArray("1000,A,P,2,0,2\n1000\n1000,A\n") + good
                                << QStringList{"1xGood|P|2|1000|40.0000|0|GT"};
    // The z bytes only lengthen the rack part, so the first piece is already a complete row with
    // tower part HT. The rest of the line must not become a row of its own, nor swallow the good
    // row after it.
    QByteArray huge = "1000,Huge,P,2,0,2,HT|HR";
    huge += QByteArray(5000, 'z');
    huge += '\n';
    QTest::newRow("huge row: only its first piece is a row")
        << huge + good << QStringList{"1xHuge|P|2|1000|40.0000|0|HT", "1xGood|P|2|1000|40.0000|0|GT"};
    // The first line has all seven fields but no number as its capacity; the second has too few
    // fields.
    QTest::newRow("binary bytes") << Bytes("\x00\xff,\x01\x02,\xfe,2,0,2,a|b\n\x00\x00\x00\n") + good
                                  << QStringList{"1xGood|P|2|1000|40.0000|0|GT"};
    // Clamping shows in the CPU count and in the availability: -99999999999 ends up below the
    // requested 0 and drops its row, 99999999999 ends up above it and keeps the row. The -5 has no
    // effect, since 500 users fit one server.
    QTest::newRow("numbers beyond the int range are clamped")
        << QByteArray("99999999999999999999,Big,P,99999999999,0,-5,BT|BR\n"
                      "1000,Below,P,2,-99999999999,2,ST|SR\n"
                      "1000,Neg,P,2,99999999999,2,NT|NR\n")
        << QStringList{"1xBig|P|2147483647|1000|40.0000|0|BT", "1xNeg|P|2|1000|40.0000|0|NT"};
    QTest::newRow("more than seven fields") << QByteArray("1000,A,P,2,0,2,AT|AR,extra,more\n")
                                            << QStringList{"1xA|P|2|1000|40.0000|0|AT"};
    // The literal is split because a hex escape takes in all hex digits that follow it, so
    // \xBF1000 would be a single escape. If the mark stayed in the text, the capacity would not
    // read as 1000; the next case shows that with 5000.
    QTest::newRow("byte order mark at the start of the file is skipped")
        << QByteArray("\xEF\xBB\xBF" "1000,A,P,2,0,2,AT|AR\n") << QStringList{"1xA|P|2|1000|40.0000|0|AT"};
    QTest::newRow("byte order mark on a later line is part of its first field")
        << QByteArray("1000,A,P,2,0,2,AT|AR\n\xEF\xBB\xBF" "5000,B,P,2,0,2,BT|BR\n")
        << QStringList{"1xA|P|2|1000|40.0000|0|AT"};
    QTest::newRow("CR LF and a last line without line feed")
        << QByteArray("1000,A,P,2,0,2,AT|AR\r\n1000,B,P,2,0,2,BT|BR")
        << QStringList{"1xA|P|2|1000|40.0000|0|AT", "1xB|P|2|1000|40.0000|0|BT"};
}

void TestSolutionComputation::malformedRowsAreSkipped()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);
    WriteData(data);
    CSizingInputs inputs(500, 0.0);
    inputs.SetMemoryMB(1000);
    inputs.SetTotalStorage(40.0);
    int check = 0;
    RecordingProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(DescribeAll(inputs.m_solutions), expected);
}

// Lines are reported by their index from 0, including the second one, whose capacity of 1 gives no
// solution. The closing 100 fills the bar however short the file is.
void TestSolutionComputation::progressRunsFromFirstLineToFull()
{
    WriteData("1000,A,P,2,0,2,AT|AR\n1,B,P,2,0,2,BT|BR\n1000,C,P,2,0,2,CT|CR\n");
    CSizingInputs inputs(500, 0.0);
    int check = 0;
    RecordingProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(progress.calls, (QStringList{"start", "0", "1", "2", "100", "finish"}));
}

void TestSolutionComputation::missingDataFileReportsAndKeepsNothing()
{
    CSizingInputs inputs(500, 0.0);
    inputs.m_solutions.Add(CSolution());
    m_boxes->Expect(MessageTexts::UnableToOpenDataFile);
    // Starts at 1, unlike in the other tests, to show that a failed open leaves the caller's value
    // alone.
    int check = 1;
    RecordingProgress progress;
    bool listTouched = false;
    const ComputationHooks hooks{[&] { listTouched = true; }, [&] { listTouched = true; }, {}};
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress, hooks), 0);
    QCOMPARE(inputs.m_solutions.m_nCount, 0);
    QVERIFY(progress.calls.isEmpty());
    QVERIFY(!listTouched);
    QCOMPARE(check, 1);
}

void TestSolutionComputation::noSolutionEmptiesListThenShowsMessageThenDisablesButtons()
{
    WriteData("100,A,P,2,0,2,AT|AR\n");
    CSizingInputs inputs(500, 0.0);
    int check = 0;
    RecordingProgress progress;
    // The hooks note what had been shown when they ran. The first must find no message, hence the
    // empty text after "empty list ", and the second exactly one, so the message falls between
    // them.
    QStringList order;
    const ComputationHooks hooks{[&] { order << QStringLiteral("empty list ") + m_boxes->Shown().join(',');
                                 },
                                 [&] { order << QStringLiteral("disable buttons ") + QString::number(m_boxes->Shown().size()); },
                                 {}};
    m_boxes->Expect(MessageTexts::NoConfiguration);
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress, hooks), 0);
    QCOMPARE(order, (QStringList{"empty list ", "disable buttons 1"}));
    QCOMPARE(progress.calls.last(), QStringLiteral("finish"));
}

void TestSolutionComputation::earlierSolutionsAreDiscarded()
{
    WriteData("1000,A,P,2,0,2,AT|AR\n");
    CSizingInputs inputs(500, 0.0);
    for (int i = 0; i < 3; ++i)
        inputs.m_solutions.Add(CSolution());
    int check = 0;
    RecordingProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(inputs.m_solutions.m_nCount, 1);
    QCOMPARE(inputs.m_solutions.m_nCapacity, 4);
}

void TestSolutionComputation::closingTheProgramStopsTheReadQuietly()
{
    // The only row that fits 500 users comes after a thousand that do not. Reading on would give a
    // solution, and treating the close like an empty result would run the hooks and show a
    // message.
    QByteArray rows;
    for (int i = 0; i < 1000; ++i)
        rows += "1,Small,P,2,0,2,ST|SR\n";
    rows += "1000,A,P,2,0,2,AT|AR\n";
    WriteData(rows);
    CSizingInputs inputs(500, 0.0);
    int check = 0;
    ClosingProgress progress(3); // start and three lines
    bool listTouched = false;
    const ComputationHooks hooks{[&] { listTouched = true; }, [&] { listTouched = true; }, {}};
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(),
                              progress, hooks),
             0);
    QCOMPARE(progress.calls, (QStringList{"start", "0", "1", "2", "100", "finish"}));
    QCOMPARE(inputs.m_solutions.m_nCount, 0);
    QVERIFY(!listTouched); // and no message: the scripted boxes expect none
}

namespace {

QByteArray SmallRows(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += "1,Small,P,2,0,2,ST|SR\n";
    return rows;
}

}

void TestSolutionComputation::longReadReportsEveryLineUpToAFullBarThenNowAndThen()
{
    constexpr int Lines = 5000;
    WriteData(SmallRows(Lines - 1) + "1000,A,P,2,0,2,AT|AR\n");
    CSizingInputs inputs(500, 0.0);
    int check = 0;
    RecordingProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(DescribeAll(inputs.m_solutions), QStringList{"1xA|P|2|0|0.0000|0|AT"});

    // Each line moves the bar until it is full, and the window sees each move.
    QCOMPARE(progress.calls.first(), QStringLiteral("start"));
    for (int n = 0; n <= 100; ++n)
        QCOMPARE(progress.calls[n + 1], QString::number(n));
    // Later lines leave it full; they are reported often enough for the
    // window to answer, in line order, never beyond the lines read.
    const QStringList later = progress.calls.mid(102, progress.calls.size() - 104);
    // The slice leaves out 102 entries at the front, start and 0 to 100, and two at the end, the
    // closing 100 and finish; hence the size minus 104. 5000 lines must leave at least 5 reports.
    QVERIFY(later.size() >= Lines / 1000);
    // Begins at the last report checked above, so the gap before the first later report is
    // measured too.
    int previous = 100;
    for (const QString& call : later) {
        const int n = call.toInt();
        QVERIFY2(n > previous && n - previous <= 1000 && n < Lines, qPrintable(call));
        previous = n;
    }
    QVERIFY(Lines - previous <= 1000);
    QCOMPARE(progress.calls.mid(progress.calls.size() - 2), (QStringList{"100", "finish"}));
}

void TestSolutionComputation::closingLateInALongReadStopsIt()
{
    WriteData(SmallRows(20000) + "1000,A,P,2,0,2,AT|AR\n");
    CSizingInputs inputs(500, 0.0);
    int check = 0;
    ClosingProgress progress(110); // once the bar has been full for a while
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 0);
    QCOMPARE(inputs.m_solutions.m_nCount, 0);
    // The read ended soon after the close, far from the end of the file.
    QCOMPARE(progress.calls.size(), 111 + 2);
    QVERIFY(progress.calls[progress.calls.size() - 3].toInt() < 10000);
}

SIZER_TEST_CLASS(TestSolutionComputation)
#include "TestSolutionComputation.moc"
