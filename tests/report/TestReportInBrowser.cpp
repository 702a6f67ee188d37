/*
 * Fills the shipped ReportTemp.htm and has headless Chromium read the result. One test takes the
 * parsed document from the browser's standard output, the other prints the page to PDF and gets
 * its text back with pdftotext. Each runs as a chain of report, browser and output, where a failed
 * check ends the test before the next step reads missing data. They share no state: each makes its
 * own home, solutions and browser profile, and is skipped when a program it needs is not
 * installed.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "platform/FileOperations.h"
#include "postoffice/CPostOfficeTotals.h"
#include "report/ReportGenerator.h"
#include "settings/CVendorInfo.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

// The shipped template filled and loaded by a real browser: what it parses is
// what a customer sees.
class TestReportInBrowser : public QObject {
    Q_OBJECT
private slots:
    void chromiumParsesRowsAndLogo();
    void printedFiguresStayWithTheirUnits();
};

// Searches the document as the browser writes it back after parsing, so markup that the parser had
// to move or drop would no longer match.
void TestReportInBrowser::chromiumParsesRowsAndLogo()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (it is in scripts/packages.txt)");

    TestHome home;
    SizerProfile::Open().WriteString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                     QStringLiteral("http://configurator.test/c?"));
    CSizingInputs inputs(750, 0.0);
    CPostOfficeTotals totals;
    totals.m_nUsers = 700;
    totals.m_nPostOffices = 2;
    // 128 / 1024 = 0.125 GB, which the report shows as 0.12; that is the cell looked for below.
    totals.m_fStorageMB = 128.0f;
    const CVendorInfo vendor(QStringLiteral("Vendor"), QStringLiteral("sales@vendor.example"),
                             QStringLiteral("555-0100"), QStringLiteral("www.vendor.example"), QString());
    QList<CSolution> solutions;
    for (const char* model : {"Model A", "Model B"}) {
        CSolution solution;
        solution.m_strModel = QString::fromLatin1(model);
        solution.m_strProcessor = QStringLiteral("CPU X");
        solution.m_nNumCPUs = 2;
        solution.m_nMemoryMB = 512;
        solution.m_dStorageGB = 40.0;
        // Comes back as u=1 at the start of the row's configurator link.
        solution.m_nNumServers = 1;
        solutions << solution;
    }
    const QString report = home.TempDir() + QStringLiteral("/report.html");
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(
        {inputs, totals, vendor, solutions}, TestHome::ShippedDataDir() + QStringLiteral("/ReportTemp.htm"), report);
    QVERIFY(outcome.status == ReportGenerator::Status::Written);
    // CopyReplacing() gives back an error if there was one, so an empty result means the copy was
    // made. The page names the logo by its bare file name, so it belongs beside the report.
    QVERIFY(!FileOperations::CopyReplacing(TestHome::ShippedDataDir() + QStringLiteral("/qv_logo.gif"),
                                           home.TempDir() + QStringLiteral("/qv_logo.gif")));

    // A profile of its own keeps the run apart from a browser the user has open. It is declared
    // before the process, so the folder is removed only after the process object is gone.
    QTemporaryDir profile;
    QStringList arguments {QStringLiteral("--headless=new"),
                           QStringLiteral("--disable-gpu"),
                           QStringLiteral("--no-first-run"),
                           QStringLiteral("--disable-background-networking"),
                           QStringLiteral("--disable-component-update"),
                           QStringLiteral("--disable-sync"),
                           QStringLiteral("--user-data-dir=") + profile.path()};
    // Chromium refuses to start as root with its sandbox on, as happens in containers; other users
    // keep the sandbox.
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << QStringLiteral("--dump-dom") << QUrl::fromLocalFile(report).toString();
    QProcess browser;
    browser.start(chromium, arguments);
    // Also false when the browser could not be started at all. The exit code means something only
    // after this.
    QVERIFY(browser.waitForFinished(90000));
    QCOMPARE(browser.exitCode(), 0);
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());

    // On failure the first 2000 characters of the document are printed, enough to see what came
    // instead.
    QVERIFY2(dom.contains(QStringLiteral("<img src=\"qv_logo.gif\"")), qPrintable(dom.left(2000)));
    QVERIFY(dom.contains(QRegularExpression(QStringLiteral("<td>\\s*0\\.12\\s*GB</td>"))));
    // Each row parses into a table row of seven cells, colour and link included.
    const QRegularExpression row(QStringLiteral("<tr>((?:(?!</tr>).)*Solution (\\d)(?:(?!</tr>).)*)</tr>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    QStringList numbers;
    for (const QRegularExpressionMatch& match : row.globalMatch(dom)) {
        const QString cells = match.captured(1);
        numbers << match.captured(2);
        // The template row writes WIDTH and BGCOLOR with no blank between them. Seven cells with
        // seven bgcolor attributes show that the parser still told them apart; it writes the names
        // in lower case but leaves the value as it was.
        QCOMPARE(cells.count(QStringLiteral("<td ")), 7);
        QCOMPARE(cells.count(QStringLiteral("bgcolor=\"#C0C0C0\"")), 7);
        QVERIFY(cells.contains(QStringLiteral("Model ")));
        // The ampersands of the link are written back as &amp; inside an attribute.
        QVERIFY(cells.contains(QStringLiteral("<a href=\"http://configurator.test/c?u=1&amp;SystemURL=")));
    }
    // Also fails when no row matched, in which case the loop above checked nothing.
    QCOMPARE(numbers, (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    QVERIFY(dom.contains(QStringLiteral("<a href=\"http://www.vendor.example\">www.vendor.example</a>")));
}

// Printed on A4, a storage figure and its unit stay on one line however
// narrow the table makes the column.
void TestReportInBrowser::printedFiguresStayWithTheirUnits()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Both programs are needed: one makes the PDF, the other reads it.
    if (chromium.isEmpty() || pdftotext.isEmpty())
        QSKIP("chromium and pdftotext are needed (they are in scripts/packages.txt)");

    TestHome home;
    CSizingInputs inputs(1200, 0.0);
    CPostOfficeTotals totals;
    const CVendorInfo vendor(QStringLiteral("Vendor"), QString(), QString(), QString(), QString());
    CSolution solution;
    // The long model and processor names compete with the figures for the page width, which is
    // what could push a unit onto a line of its own.
    solution.m_strModel = QStringLiteral("Orvane Server 5000R");
    solution.m_strProcessor = QStringLiteral("Pentium III Xeon 550MHz");
    solution.m_nNumCPUs = 4;
    solution.m_nMemoryMB = 1024;
    solution.m_dStorageGB = 28.55;
    solution.m_nNumServers = 1;
    const QString report = home.TempDir() + QStringLiteral("/report.html");
    QVERIFY(ReportGenerator::Generate({inputs, totals, vendor, {solution}},
                                      TestHome::ShippedDataDir() + QStringLiteral("/ReportTemp.htm"), report)
                .status
            == ReportGenerator::Status::Written);
    // The paper is the printer's choice; the copy only sets it, as a print dialog would.
    const QString a4 = home.TempDir() + QStringLiteral("/report-a4.html");
    // The page size goes in just before </style>, so the template must contain that tag in lower
    // case; otherwise replace() changes nothing and the page prints in the default size.
    TestHome::WriteFile(a4, TestHome::ReadFile(report).replace("</style>", "@page { size: a4; }</style>"));

    QTemporaryDir profile;
    // Without --no-pdf-header-footer the browser would add its own lines, such as title and page
    // number, to the printed text.
    QStringList arguments {QStringLiteral("--headless=new"), QStringLiteral("--disable-gpu"),
                           QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                           QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                           QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--user-data-dir=") + profile.path()};
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    const QString pdf = home.TempDir() + QStringLiteral("/report.pdf");
    arguments << QStringLiteral("--print-to-pdf=") + pdf << QUrl::fromLocalFile(a4).toString();
    QProcess browser;
    browser.start(chromium, arguments);
    QVERIFY(browser.waitForFinished(90000));
    QCOMPARE(browser.exitCode(), 0);

    QProcess text;
    // -layout keeps the text in lines as they stand on the page, and the final - sends it to
    // standard output.
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Found only if figure and unit are on the same printed line; a break between them would put a
    // line end where the blank is expected.
    QVERIFY2(printed.contains(QStringLiteral("28.55 GB")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("1024MB")), qPrintable(printed));
}

SIZER_TEST_CLASS(TestReportInBrowser)
#include "TestReportInBrowser.moc"
