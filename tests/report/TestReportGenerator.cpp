/*
 * Checks the generated report byte for byte. Before each test function and each data row, init()
 * sets up a fresh home, sizing inputs, totals and two sample solutions; these members are the
 * state the tests share and change. Generate() writes a template into the home, runs
 * ReportGenerator over the members and returns the bytes of the report, so a test is mostly one
 * comparison of text in and text out. Single placeholders and single rows are also asked for
 * directly, without a file. The last two tests call the generator themselves to see what a failure
 * leaves on disk.
 */
#include "TestClassRegistry.h"
#include "SampleSolution.h"
#include "TestHome.h"
#include "postoffice/CPostOfficeTotals.h"
#include "report/ReportGenerator.h"
#include "settings/CVendorInfo.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

const QByteArray VendorLinkOfV = "<p><b>Or<font color = \"#FF0000\"> <A HREF=http://V>V</A></font></b>";


// The row of the sample solution as number 1, written out by hand from the
// report's row layout.
QByteArray ExpectedRow(const QByteArray& storage, const QByteArray& url)
{
    // Cells are parted by tabs and blanks with no line end, so a row is one line of the report;
    // rowsFollowTheCheckedSolutions() counts on that when it splits at line ends.
    const QByteArray gap = "\t\t\t\t\t\t\t\t\t  ";
    const QByteArray cell = "<TD WIDTH=\"%1\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial Narrow\"><font size=-1>";
    // Works on a copy of cell, because replace() changes the array it is called on and the pattern
    // is needed seven times.
    auto open = [&](const char* width) { return QByteArray(cell).replace("%1", width); };
    // The widths add up to 100%. Only storage and link vary: the number, the model, 2 CPUs, 600MB
    // and 3 servers are fixed, so this fits no other solution than Model A as number 1.
    return "<TR>" + gap + open("14%") + "Solution 1</font></font></TD>" + gap + open("38%")
        + "Model A CPU X</font></font></TD>" + gap + open("11%") + "2</font></font></TD>" + gap + open("10%")
        + "600MB</font></font></TD>" + gap + open("9%") + storage + " GB</font></font></TD>" + gap + open("8%")
        + "3</font></font></TD>" + gap + open("10%") + "<A HREF=" + url + ">Configure</font></font></A></TD>" + gap
        + "</TR>";
}

}

// QTest runs all slots on one object, so whatever a test changes in the members must be set again
// in init(). A slot whose name ends in _data supplies the rows for the slot without that ending.
class TestReportGenerator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void templateLines_data();
    void templateLines();
    void placeholderReplacements_data();
    void placeholderReplacements();
    void oneRowByteForByte();
    void rowsFollowTheCheckedSolutions();
    void unreadableTemplateKeepsTheEarlierReport();
    void unwritableReportIsAFileError();

private:
    QByteArray Generate(const QByteArray& templateText);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<CSizingInputs> m_inputs;
    CPostOfficeTotals m_totals;
    // The ampersand shows whether the name is escaped on its way into the report. No test changes
    // this member, so init() leaves it alone.
    CVendorInfo m_vendor {QStringLiteral("Vendor & Co"), QStringLiteral("sales@vendor.example"),
                          QStringLiteral("555-0100"), QStringLiteral("V"), QStringLiteral("555-0101")};
    // Source of the rows for each "!!" line. A test that wants other rows replaces the list before
    // it calls Generate().
    QList<CSolution> m_solutions;
};

void TestReportGenerator::init()
{
    m_home = std::make_unique<TestHome>();
    // This address is the beginning of each row's link; the expected URL in oneRowByteForByte()
    // continues it with u=3.
    SizerProfile::Open().WriteString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                     QStringLiteral("http://configurator.test/c?"));
    // The figures from here on come back as text in placeholderReplacements_data(): 250 users, 30
    // MB, RAID 5, 22U, 180 users, 2 post offices, and 1536 MB / 1024 = 1.50 GB. Change both places
    // together.
    m_inputs = std::make_unique<CSizingInputs>(250, 0.0);
    m_inputs->SetStoragePerUser(30);
    m_inputs->SetAvailability(1);
    m_inputs->SetRaidLevel(5);
    m_inputs->SetFormFactor(QStringLiteral("22U"));
    m_totals = CPostOfficeTotals();
    m_totals.m_nUsers = 180;
    m_totals.m_nPostOffices = 2;
    m_totals.m_fStorageMB = 1536.0f;
    m_solutions = {SampleSolution(QStringLiteral("Model A")), SampleSolution(QStringLiteral("Model B"))};
}

void TestReportGenerator::cleanup()
{
    m_inputs.reset();
    m_home.reset();
}

// Fills the template and returns the report. QVERIFY cannot be used here, since it returns without
// a value; a failed step returns a short text instead, which then shows up in the caller's failed
// comparison.
QByteArray TestReportGenerator::Generate(const QByteArray& templateText)
{
    // Both names are fixed, so a second call in the same test overwrites the first template and
    // report. The two failure tests use the same names to find what an earlier call left.
    const QString templatePath = m_home->TempDir() + QStringLiteral("/ReportTemp.htm");
    const QString reportPath = m_home->TempDir() + QStringLiteral("/report.html");
    QFile file(templatePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "template not written";
    file.write(templateText);
    // Closing flushes the buffered text; without it the generator could read an incomplete
    // template.
    file.close();
    const ReportContent content {*m_inputs, m_totals, m_vendor, m_solutions};
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(content, templatePath, reportPath);
    if (outcome.status != ReportGenerator::Status::Written)
        return "not written";
    // Read without QIODevice::Text, so line ends reach the comparison untranslated.
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly))
        return "report missing";
    return report.readAll();
}

// Rows for the line rules. A line keeps its own line end and gets one more, which gives the empty
// lines in the expected text; where the line's own end is dropped, only the added one remains.
void TestReportGenerator::templateLines_data()
{
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("cell around a placeholder: its line end and an empty line")
        << QByteArray("<TD>@@DominoUsers@@</TD>\n") << QByteArray("<TD>250</TD>\n\n");
    QTest::newRow("white space after each @@ dropped")
        << QByteArray("x@@ StoragePerUser@@ MB\n") << QByteArray("x30MB\n\n");
    // The line's own end is the white space after the second @@ here and is dropped like the blank
    // in the row before, so one line end is left instead of two.
    QTest::newRow("placeholder at the end of the line: one line end")
        << QByteArray("<TD>@@DominoUsers@@\n") << QByteArray("<TD>250\n");
    QTest::newRow("leading white space of the prefix kept")
        << QByteArray("   @@NoCcUser@@\n") << QByteArray("   180\n");
    QTest::newRow("lone @@ keeps the prefix only") << QByteArray("abc@@def\n") << QByteArray("abc\n");
    QTest::newRow("text after a third @@ dropped") << QByteArray("a@@PostOffice@@b@@c\n") << QByteArray("a2b\n");
    QTest::newRow("vendor link replaces the whole line")
        << QByteArray("before @@VendorURL@@ after\n") << VendorLinkOfV + "\n";
    // Two solutions are set, so rows would show up in the output if this line were taken for a row
    // marker.
    QTest::newRow("!! with @@ is a placeholder line, no rows")
        << QByteArray("!! @@DominoUsers@@\n") << QByteArray("!! 250\n");
    QTest::newRow("plain line followed by an empty line")
        << QByteArray("<p>plain</p>\n") << QByteArray("<p>plain</p>\n\n");
    QTest::newRow("last line without a line end") << QByteArray("a\nb") << QByteArray("a\n\nb\n");
    // Catches a loop that writes its last buffer once more when it meets the end of the file.
    QTest::newRow("last line with a line end written once") << QByteArray("a\n") << QByteArray("a\n\n");
    QTest::newRow("carriage returns read as text") << QByteArray("a\r\nb\r\n") << QByteArray("a\n\nb\n\n");
    // A lone \xe9 or \xff is not valid UTF-8; a trip through a UTF-8 decoded QString would turn it
    // into a replacement character.
    QTest::newRow("bytes that are not UTF-8 pass unchanged")
        << QByteArray("caf\xe9 @@DominoUsers@@ \xff\n") << QByteArray("caf\xe9 250\xff\n\n");
    QTest::newRow("unknown name gives nothing") << QByteArray("[@@Nothing@@]\n") << QByteArray("[]\n\n");

    // 1023 + 477 = 1500 characters. The letter changes exactly at the cut, so a cut one place off
    // shows. The first piece gets only the added line end, the second has its own as well.
    const QByteArray longLine = QByteArray(1023, 'a') + QByteArray(477, 'b') + "\n";
    QTest::newRow("1,500 characters written as two lines")
        << longLine << QByteArray(1023, 'a') + "\n" + QByteArray(477, 'b') + "\n\n";
}

void TestReportGenerator::templateLines()
{
    QFETCH(QByteArray, templateText);
    QFETCH(QByteArray, report);
    QCOMPARE(Generate(templateText), report);
}

// Availability and storage are columns because their replacements depend on the value; the other
// rows repeat 1 and 1536, the values from init().
void TestReportGenerator::placeholderReplacements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("availability");
    QTest::addColumn<float>("storageMB");
    QTest::addColumn<QString>("replacement");

    QTest::newRow("DominoUsers") << "DominoUsers" << 1 << 1536.0f << "250";
    QTest::newRow("StoragePerUser") << "StoragePerUser" << 1 << 1536.0f << "30";
    // Templates have to use this spelling of the name: the row spelled with an i expects an empty
    // replacement.
    QTest::newRow("availability 0") << "Avalability" << 0 << 1536.0f << "Standard";
    QTest::newRow("availability 1") << "Avalability" << 1 << 1536.0f << "Business Critical";
    QTest::newRow("availability 2") << "Avalability" << 2 << 1536.0f << "7X24";
    // A value past the three known levels gives an empty text, not an error.
    QTest::newRow("availability 3") << "Avalability" << 3 << 1536.0f << "";
    QTest::newRow("spelled with an i") << "Availability" << 1 << 1536.0f << "";
    QTest::newRow("RaidLevel") << "RaidLevel" << 1 << 1536.0f << "RAID 5";
    QTest::newRow("FrameOption") << "FrameOption" << 1 << 1536.0f << "22U";
    QTest::newRow("NoCcUser") << "NoCcUser" << 1 << 1536.0f << "180";
    QTest::newRow("PostOffice") << "PostOffice" << 1 << 1536.0f << "2";
    QTest::newRow("Storage of 1,536 MB") << "Storage" << 1 << 1536.0f << "1.50";
    // 0.125 GB exactly: the C library rounds the tie to even.
    QTest::newRow("Storage of 128 MB") << "Storage" << 1 << 128.0f << "0.12";
    QTest::newRow("Storage of 0 MB") << "Storage" << 1 << 0.0f << "0.00";
    QTest::newRow("VendorName, not escaped") << "VendorName" << 1 << 1536.0f << "Vendor & Co";
    QTest::newRow("eMail") << "eMail" << 1 << 1536.0f << "sales@vendor.example";
    QTest::newRow("TelNum") << "TelNum" << 1 << 1536.0f << "555-0100";
    // Asked for directly, the name gives the bare URL; the link markup appears only when a
    // template line is filled, as templateLines_data() shows.
    QTest::newRow("VendorURL") << "VendorURL" << 1 << 1536.0f << "V";
    QTest::newRow("letter case counts") << "dominousers" << 1 << 1536.0f << "";
}

void TestReportGenerator::placeholderReplacements()
{
    QFETCH(QString, name);
    QFETCH(int, availability);
    QFETCH(float, storageMB);
    QFETCH(QString, replacement);
    // Both values are set before the content is put together, so it carries them whether it copies
    // or refers to the members.
    m_inputs->SetAvailability(availability);
    m_totals.m_fStorageMB = storageMB;
    const ReportContent content {*m_inputs, m_totals, m_vendor, {}};
    QCOMPARE(ReportGenerator::ReplacePlaceholder(name, content), replacement);
}

void TestReportGenerator::oneRowByteForByte()
{
    // 12.125 GB is exact in binary: the C library's "%.2f" gives 12.12.
    const CSolution tie = SampleSolution(QStringLiteral("Model A"));
    QCOMPARE(ReportGenerator::SolutionRow(1, tie, QStringLiteral("U")), ExpectedRow("12.12", "U"));

    CSolution solution = tie;
    solution.m_dStorageGB = 12.5;
    // One solution in place of the two from init(), so the marker line gives exactly one row.
    m_solutions = {solution};
    // The link repeats figures of the row: u=3 servers, 2 CPUs, 600 MB, 12.50 GB. An empty value
    // keeps its key, and the blank in RAID 5 is written as a plus sign.
    const QByteArray url = "http://configurator.test/c?u=3&SystemURL=&System=SYS1&NumCPUs=2&MemoryMB=600"
                           "&FormFactor=Tower&MonitorSize=Existing&DiskGB=12.50&DriveSize=9-10K"
                           "&DiskPlacement=DiskInternal&DiskController=All&RaidLevel=RAID+5&Network1=3433"
                           "&Network2=0&Network3=0&Network4=0&Network5=0&TapeTechnology=DLT35&NumTape=1"
                           "&Redundancy=ON&Vantix=ON&UPS=ON&submit=Configure";
    // The marker line is replaced by the row and a single line end, while the plain lines around
    // it are followed by an empty line.
    QCOMPARE(Generate("<TABLE>\n!!\n</TABLE>\n"), "<TABLE>\n\n" + ExpectedRow("12.50", url) + "\n</TABLE>\n\n");
}

void TestReportGenerator::rowsFollowTheCheckedSolutions()
{
    // Two marker lines: the full set twice, each numbered from 1.
    const QByteArray report = Generate("!!\n<hr>\n!!\n");
    const QList<QByteArray> lines = report.split('\n');
    // Two rows, the rule and its empty line, two rows again, and the empty piece that split()
    // gives after the last line end: 7.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[0].contains(">Solution 1<") && lines[0].contains(">Model A CPU X<"));
    QVERIFY(lines[1].contains(">Solution 2<") && lines[1].contains(">Model B CPU X<"));
    QCOMPARE(lines[2], QByteArray("<hr>"));
    QCOMPARE(lines[3], QByteArray());
    QVERIFY(lines[4].contains(">Solution 1<") && lines[4].contains(">Model A CPU X<"));
    QVERIFY(lines[5].contains(">Solution 2<") && lines[5].contains(">Model B CPU X<"));
    QCOMPARE(lines[6], QByteArray());

    m_solutions.clear();
    // Without solutions the marker line disappears completely and does not even leave an empty
    // line.
    QCOMPARE(Generate("<table>\n!!\n</table>\n"), QByteArray("<table>\n\n</table>\n\n"));
}

void TestReportGenerator::unreadableTemplateKeepsTheEarlierReport()
{
    // Must be the path that Generate() writes to, since the test is about that file surviving.
    const QString reportPath = m_home->TempDir() + QStringLiteral("/report.html");
    QCOMPARE(Generate("earlier\n"), QByteArray("earlier\n\n"));
    const ReportContent content {*m_inputs, m_totals, m_vendor, m_solutions};
    const ReportGenerator::Outcome outcome =
        ReportGenerator::Generate(content, m_home->TempDir() + QStringLiteral("/missing.htm"), reportPath);
    QVERIFY(outcome.status == ReportGenerator::Status::TemplateUnreadable);
    QFile report(reportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    // Holds only if the generator opens the template before it touches the report.
    QCOMPARE(report.readAll(), QByteArray("earlier\n\n"));
}

void TestReportGenerator::unwritableReportIsAFileError()
{
    const QString templatePath = m_home->TempDir() + QStringLiteral("/ReportTemp.htm");
    // This call also leaves ReportTemp.htm in place, so the second run can fail only on the
    // report's side.
    QCOMPARE(Generate("text\n"), QByteArray("text\n\n"));
    // The folder gone is never made, hence ENOENT.
    const QString reportPath = m_home->TempDir() + QStringLiteral("/gone/report.html");
    const ReportContent content {*m_inputs, m_totals, m_vendor, m_solutions};
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(content, templatePath, reportPath);
    QVERIFY(outcome.status == ReportGenerator::Status::WriteFailed);
    // Stops the test before the lines below dereference an empty error.
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->m_strPath, reportPath);
    QCOMPARE(outcome.error->m_nOsError, ENOENT);
    QVERIFY(outcome.error->Text().contains(reportPath));
    QVERIFY(outcome.error->Text().contains(QStringLiteral("No such file or directory")));
    // Nothing half-written is left beside it either.
    QCOMPARE(QDir(m_home->TempDir()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

SIZER_TEST_CLASS(TestReportGenerator)
#include "TestReportGenerator.moc"
