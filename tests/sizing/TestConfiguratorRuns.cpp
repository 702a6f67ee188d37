/*
 * Runs ComputeSolutions against a local HTTP server and checks that asking the configurator about
 * several rows at once gives the same solutions, messages and check flag as asking row by row. A
 * test writes numbered rows to PerfData.txt, sets the server's answers and starts the computation;
 * each request names its system, which leads back to the row. Further tests cover Cancel at the
 * connection warning and the end of the program while no answer comes. Two of them start this test
 * program again as a child process, which learns its role from environment variables.
 */
#include "EndedProcess.h"
#include "MessageTexts.h"
#include "NullProgress.h"
#include "ScopedService.h"
#include "configurator/ConfiguratorChecker.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestClassRegistry.h"
#include "session/CSizerApp.h"
#include "settings/SizerProfile.h"
#include "platform/AnsweringMessageBoxes.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessExit.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SolutionComputation.h"
#include "sizing/ui/CSizerProgressDlg.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using MessageTexts::ConnectionWarning;
using MessageTexts::NoConfiguration;

// Answers every box with the next answer and records what was shown and how
// many solutions the computation had appended at that moment.
class RecordingMessageBoxes : public MessageBoxService {
public:
    // Keeps a reference to the inputs, not a copy, because Show reads the solution count at the
    // moment a box appears. The inputs must therefore outlive this object.
    RecordingMessageBoxes(const CSizingInputs& inputs, MessageResult answer)
        : m_inputs(inputs)
        , m_answer(answer)
    {
    }
    // The chosen answer applies to boxes with OK and Cancel; other boxes get Ok. A warning shown
    // when two solutions are in the list is recorded as its text followed by "after 2".
    MessageResult Show(const QString& text, MessageButtons buttons) override
    {
        shown << QStringLiteral("%1 after %2").arg(text).arg(m_inputs.m_solutions.m_nCount);
        return buttons == MessageButtons::OkCancel ? m_answer : MessageResult::Ok;
    }
    QStringList shown;

private:
    const CSizingInputs& m_inputs;
    MessageResult m_answer;
    // Declared last so that the other members are ready before this object is handed out as the
    // message box service, and still there when it is withdrawn.
    ScopedMessageBoxService m_installed{this};
};

// One usable row per behaviour letter, systems S1, S2, ...
QByteArray Rows(int count)
{
    QByteArray rows;
    // Row 2 becomes "1000,M2,P,2,0,2,S2|R2". Only the number differs between rows, so a system
    // name is enough to tell which row a solution or a request came from.
    for (int i = 1; i <= count; ++i)
        rows += QStringLiteral("1000,M%1,P,2,0,2,S%1|R%1\n").arg(i).toUtf8();
    return rows;
}

// System=S3 gives 3. A request without that parameter, or with no number after the first letter,
// gives 0, which is no valid row.
int RowOf(const LoopbackHttpServer::Request& request)
{
    return QUrlQuery(request.Url()).queryItemValue(QStringLiteral("System")).mid(1).toInt();
}

struct RunOutcome {
    QStringList systems;
    QStringList messages;
    // What the computation left in its check argument: 1 while the configurator is still asked, 0
    // once that is switched off.
    int check;
    // In the order in which the server recorded the requests, which in an overlapped run need not
    // be the row order.
    QList<int> requestedRows;
};

}

class TestConfiguratorRuns : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void overlapGivesTheSequentialOutcome_data();
    void overlapGivesTheSequentialOutcome();
    void checksStartInRowOrderAndOverlap();
    void unreachableWithOkLeavesLaterComputationsUnchecked();
    void cancelClosesTheWizardAndEndsWithCodeZero();
    void cancelEndsARealProcessWithCodeZero();
    void endingTheProgramStopsTheWaitForAnAnswer();
    void escapeOnTheProgressWindowStopsTheWaitForAnAnswer();

private:
    // Serves "a" accept, "r" reject, "u" unreachable for row k by letter k of behaviour.
    void Serve(const QString& behaviour);
    // Performs one whole computation with one row per letter. A limit of 1 for the checks in
    // flight gives the row-by-row run that the overlapped one is measured against.
    RunOutcome Run(const QString& behaviour, int maxChecksInFlight, MessageResult answer = MessageResult::Ok);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void TestConfiguratorRuns::init()
{
    m_home = std::make_unique<TestHome>();
    m_server = std::make_unique<LoopbackHttpServer>();
    // The server has to exist first, as its address goes into the profile. The address ends in a
    // question mark, ready for the query of each request.
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                              m_server->BaseUrl() + QStringLiteral("/configure?"));
}

void TestConfiguratorRuns::cleanup()
{
    m_server.reset();
    m_home.reset();
}

void TestConfiguratorRuns::Serve(const QString& behaviour)
{
    const int count = int(behaviour.size());
    // The rule is called long after Serve has returned, so it holds copies of the letters and the
    // count.
    m_server->SetRule([behaviour, count](const LoopbackHttpServer::Request& request) {
        const int row = RowOf(request);
        LoopbackHttpServer::Answer answer;
        // Later rows answer sooner, so results arrive out of row order.
        answer.delayMs = 5 + 15 * (count - row);
        // With five rows, row 1 waits 5 + 15 * 4 = 65 ms and row 5 only 5 ms. A row number outside
        // the letters counts as accepted, which also keeps the index in range.
        const QChar kind = row >= 1 && row <= count ? behaviour.at(row - 1) : QLatin1Char('a');
        // A rejection is a normal page that reports errors, while an unreachable configurator is
        // played by status 500.
        if (kind == QLatin1Char('r'))
            answer.body = QStringLiteral("<p>AnyErrors = true</p> Errors[1] = \"Error of row %1\"").arg(row).toUtf8();
        else if (kind == QLatin1Char('u'))
            answer.status = 500;
        else
            answer.body = "<p>Configuration complete</p>";
        return answer;
    });
}

RunOutcome TestConfiguratorRuns::Run(const QString& behaviour, int maxChecksInFlight, MessageResult answer)
{
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(int(behaviour.size())));
    Serve(behaviour);

    CSizingInputs inputs(500, 0.0);
    RecordingMessageBoxes boxes(inputs, answer);
    int check = 1;
    NullProgress progress;
    // One test may call Run twice on the same server, whose list of requests keeps growing. Only
    // those from this index on belong to the present run.
    const qsizetype before = m_server->Requests().size();
    // The variable check goes in as 1 and may come back as 0. The empty braces stand for no hooks.
    ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress, {}, maxChecksInFlight);

    RunOutcome outcome;
    // Copied by index up to m_nCount, so the order in which the solutions were appended is part of
    // the outcome.
    for (int i = 0; i < inputs.m_solutions.m_nCount; ++i)
        outcome.systems << inputs.m_solutions.m_pData[i].m_strSystem;
    outcome.messages = boxes.shown;
    outcome.check = check;
    const QList<LoopbackHttpServer::Request> requests = m_server->Requests();
    for (qsizetype i = before; i < requests.size(); ++i)
        outcome.requestedRows << RowOf(requests.at(i));
    return outcome;
}

void TestConfiguratorRuns::overlapGivesTheSequentialOutcome_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QStringList>("systems");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lastRequestedRow"); // no request beyond it, overlapped or not

    // The %1 stays open here, and each row of the table fills in how many solutions stood in the
    // list when the warning came.
    const QString warning = ConnectionWarning + QStringLiteral(" after %1");
    QTest::newRow("all accepted") << "aaaaa" << QStringList{"S1", "S2", "S3", "S4", "S5"} << QStringList{} << 5;
    // The message about no configuration appears only when no row is left, and it carries the
    // error text of the last rejected row. In the rows below with at least one accepted system,
    // rejections pass without a message.
    QTest::newRow("all rejected: message ends with the last error text")
        << "rrrrr" << QStringList{} << QStringList{NoConfiguration + "Error of row 5 after 0"} << 5;
    QTest::newRow("rejections dropped in between")
        << "araar" << QStringList{"S1", "S3", "S4"} << QStringList{} << 5;
    QTest::newRow("last rejection is not the last row")
        << "rrra" << QStringList{"S4"} << QStringList{} << 4;
    // The last column allows for checks already on their way: with four at a time, rows 1 to 4 may
    // have been asked before the failure of row 1 is known, but row 5 may not.
    QTest::newRow("unreachable at the first row")
        << "uaaaaa" << QStringList{"S1", "S2", "S3", "S4", "S5", "S6"} << QStringList{warning.arg(0)} << 4;
    // Rejections count only ahead of the unreachable row. S1 and S3 are in the list when the
    // warning comes, hence "after 2", and from then on every row is taken unchecked, even those
    // the server would reject.
    QTest::newRow("unreachable at row 3 after a rejection")
        << "araurrr" << QStringList{"S1", "S3", "S4", "S5", "S6", "S7"} << QStringList{warning.arg(2)} << 7;
    QTest::newRow("rejections ahead of an unreachable row are not used")
        << "ruarr" << QStringList{"S2", "S3", "S4", "S5"} << QStringList{warning.arg(0)} << 5;
    QTest::newRow("twelve accepted rows: ten solutions, ten requests")
        << "aaaaaaaaaaaa" << QStringList{"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10"}
        << QStringList{} << 10;
    // Two rejections among twelve rows leave exactly ten solutions, so here the last row is needed
    // and has to be asked.
    QTest::newRow("rejections among twelve")
        << "aarraaaaaaaa" << QStringList{"S1", "S2", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12"}
        << QStringList{} << 12;
}

void TestConfiguratorRuns::overlapGivesTheSequentialOutcome()
{
    QFETCH(QString, behaviour);
    QFETCH(QStringList, systems);
    QFETCH(QStringList, messages);
    QFETCH(int, lastRequestedRow);

    // The same rows and answers run twice, first with one check at a time and then with the normal
    // limit. The table describes the first run, and the second must equal it.
    const RunOutcome sequential = Run(behaviour, 1);
    const RunOutcome overlapped = Run(behaviour, MaxChecksInFlight);

    QCOMPARE(sequential.systems, systems);
    QCOMPARE(sequential.messages, messages);
    QCOMPARE(overlapped.systems, sequential.systems);
    QCOMPARE(overlapped.messages, sequential.messages);
    QCOMPARE(overlapped.check, sequential.check);
    // A single unreachable row switches checking off, whereas rejections leave it on.
    QCOMPARE(overlapped.check, behaviour.contains(QLatin1Char('u')) ? 0 : 1);

    // One after another, every row up to the decisive one is asked exactly once.
    const qsizetype unreachable = behaviour.indexOf(QLatin1Char('u'));
    // Row by row, nothing is asked after the unreachable row. For "uaaaaa" indexOf gives 0, so
    // only row 1 is expected, although the table lets the overlapped run go up to row 4.
    const int sequentialLast = unreachable >= 0 ? int(unreachable) + 1 : std::min<int>(lastRequestedRow, 12);
    QList<int> expectedSequential;
    for (int row = 1; row <= sequentialLast; ++row)
        expectedSequential << row;
    QCOMPARE(sequential.requestedRows, expectedSequential);
    // Overlapped: the same rows and at most the next few, each once, never beyond the limit.
    QList<int> rows = overlapped.requestedRows;
    // Overlapped requests may be recorded in any order. Sorting makes the comparison with the
    // first rows possible and puts duplicates side by side for adjacent_find.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows.mid(0, expectedSequential.size()), expectedSequential);
    QVERIFY(std::adjacent_find(rows.begin(), rows.end()) == rows.end());
    // last() needs a list that is not empty. The comparison with the expected rows, which include
    // at least row 1, has made sure of that.
    QVERIFY(rows.last() <= lastRequestedRow);
}

void TestConfiguratorRuns::checksStartInRowOrderAndOverlap()
{
    // Every answer takes 300 ms: the first four rows are asked before any answer is back.
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(6));
    CSizingInputs inputs(500, 0.0);
    // Notes for each row how many solutions were in the list when its request came in, which shows
    // whether the computation had already used an answer by then.
    QMap<int, int> solutionsWhenAsked;
    m_server->SetRule([&](const LoopbackHttpServer::Request& request) {
        solutionsWhenAsked.insert(RowOf(request), inputs.m_solutions.m_nCount);
        LoopbackHttpServer::Answer answer;
        answer.delayMs = 300;
        answer.body = "ok";
        return answer;
    });

    int check = 1;
    NullProgress progress;
    // The return value is no count: it is 1 here with six solutions, 1 further down with three,
    // and 0 when the run is ended early.
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(inputs.m_solutions.m_nCount, 6);
    QCOMPARE(solutionsWhenAsked.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // No solution yet at any of the first four requests means that all of them went out before an
    // answer was used.
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(solutionsWhenAsked.value(row), 0);
    // Row 5 has to wait until one of the four places is free, and by then at least one accepted
    // row is in the list.
    QVERIFY(solutionsWhenAsked.value(5) >= 1);
    QVERIFY(solutionsWhenAsked.value(6) >= 1);
}

void TestConfiguratorRuns::unreachableWithOkLeavesLaterComputationsUnchecked()
{
    const RunOutcome first = Run(QStringLiteral("urrr"), MaxChecksInFlight);
    QCOMPARE(first.systems, (QStringList{"S1", "S2", "S3", "S4"}));
    QCOMPARE(first.messages, QStringList{ConnectionWarning + QStringLiteral(" after 0")});
    QCOMPARE(first.check, 0);

    // The switch stays off for the run: no request and no warning any more.
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(3));
    const qsizetype requests = m_server->Requests().size();
    CSizingInputs inputs(500, 0.0);
    RecordingMessageBoxes boxes(inputs, MessageResult::Ok);
    // Carries the switched-off flag from the first run into this one, as successive computations
    // in the program share it.
    int check = first.check;
    NullProgress progress;
    QCOMPARE(ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress), 1);
    QCOMPARE(inputs.m_solutions.m_nCount, 3);
    QVERIFY(boxes.shown.isEmpty());
    // Gives a request sent by mistake time to reach the server before the count is compared.
    QTest::qWait(100);
    QCOMPARE(m_server->Requests().size(), requests);
}

void TestConfiguratorRuns::cancelClosesTheWizardAndEndsWithCodeZero()
{
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(6));
    // Row 1 is accepted and row 2 is unreachable, so the warning comes with one solution in the
    // list.
    Serve(QStringLiteral("auaaaa"));

    CSizingInputs inputs(500, 0.0);
    RecordingMessageBoxes boxes(inputs, MessageResult::Cancel);
    int check = 1;
    NullProgress progress;
    QStringList events;
    // The first hook would record that the list is empty, and the last one the closing of the
    // wizard. The middle one is left unset.
    const ComputationHooks hooks{[&] { events << QStringLiteral("empty list"); }, {},
                                 [&] { events << QStringLiteral("close wizard after ") + boxes.shown.join(','); }};
    // Cancel ends the process from inside the computation. ExitCodeOf turns that end into a value,
    // so the test itself goes on.
    QCOMPARE(ExitCodeOf([&] { ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check, ConfiguratorChecker(), progress, hooks); }),
             0);
    // One event only: the closing hook ran after the warning had been shown, and the hook for an
    // empty list did not run at all.
    QCOMPARE(events, QStringList{QStringLiteral("close wizard after ") + ConnectionWarning + " after 1"});
    QCOMPARE(check, 0);
}

void TestConfiguratorRuns::cancelEndsARealProcessWithCodeZero()
{
    // The test program starts itself again with this variable set, and the same test function then
    // plays the child.
    if (qEnvironmentVariableIsSet("SIZER_CANCEL_CHILD")) {
        // The child: the real process end, message boxes answered as in an unattended run.
        SetEndProcessHandler(nullptr);
        AnsweringMessageBoxes answering({QStringLiteral("cancel")});
        const ScopedMessageBoxService installed(&answering);
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                  qEnvironmentVariable("SIZER_CHILD_URL"));
        CSizingInputs inputs(500, 0.0);
        int check = 1;
        NullProgress progress;
        ComputeSolutions(inputs, qEnvironmentVariable("SIZER_CHILD_DATA"), 1000, check, ConfiguratorChecker(), progress);
        // Reached only if the computation returns in spite of Cancel. The printed line and the
        // exit code 3 both tell the parent so.
        std::printf("computation returned\n");
        std::exit(3);
    }

    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(3));
    // Row 1 is unreachable, which brings up the warning that the child answers with Cancel.
    Serve(QStringLiteral("uaa"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SIZER_CANCEL_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("SIZER_CHILD_URL"), m_server->BaseUrl() + QStringLiteral("/configure?"));
    env.insert(QStringLiteral("SIZER_CHILD_DATA"), m_home->WorkDir() + QLatin1Char('/'));
    child.setProcessEnvironment(env);
    // Starts the same executable with the class and function name as arguments, so that the child
    // runs this one test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("TestConfiguratorRuns"), QStringLiteral("cancelEndsARealProcessWithCodeZero")});
    QVERIFY(child.waitForStarted());
    // Events go on being processed in this process while it waits, for 20 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 20000);
    // A crash could also leave a code behind, so the kind of exit is checked before the code.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("message: ") + ConnectionWarning), qPrintable(err));
    QVERIFY2(!out.contains(QStringLiteral("computation returned")), qPrintable(out));
    QList<int> rows;
    for (const LoopbackHttpServer::Request& request : m_server->Requests())
        rows << RowOf(request);
    // Only row 1 is certain. Requests for the rows after it may or may not have gone out before
    // the process ended.
    QVERIFY(rows.contains(1));
}

// A termination signal while a configurator does not answer ends the program
// at once, not when the request's time-out runs out.
void TestConfiguratorRuns::endingTheProgramStopsTheWaitForAnAnswer()
{
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(3));
    LoopbackHttpServer::Answer silent;
    silent.kind = LoopbackHttpServer::Answer::Kind::NeverAnswer;
    m_server->SetAnswer(silent);
    // Long enough to tell the two cases apart: an end through the time-out takes about 20 seconds,
    // while the test demands less than 10.
    constexpr int TimeoutSeconds = 20;
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey,
                              QString::number(TimeoutSeconds));

    CSizingInputs inputs(500, 0.0);
    RecordingMessageBoxes boxes(inputs, MessageResult::Ok);
    int check = 1;
    NullProgress progress;
    // Posted before the computation starts and run by the event loop that waits for the answer
    // inside ComputeSolutions.
    QTimer::singleShot(0, [this] {
        // What a termination signal does, once the first request is out: every event loop is told to end.
        if (m_server->WaitForRequests(1))
            QCoreApplication::exit(143);
    });
    QElapsedTimer clock;
    clock.start();
    const int found = ComputeSolutions(inputs, m_home->WorkDir() + QLatin1Char('/'), 1000, check,
                                       ConfiguratorChecker(), progress);
    // Taken before the extra event loop below, so that only the computation is measured.
    const qint64 elapsedMs = clock.elapsed();
    // The application loop takes the request back when it returns, as the program's does.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    QVERIFY2(elapsedMs < TimeoutSeconds * 1000 / 2, qPrintable(QString::number(elapsedMs)));
    QCOMPARE(found, 0);
    QCOMPARE(inputs.m_solutions.m_nCount, 0);
    // Being told to end is not treated as an unreachable configurator, so no connection warning
    // appears.
    QCOMPARE(boxes.shown, QStringList());
    QVERIFY(!m_server->Requests().isEmpty());
}

// Escape on "Sizer Progress", typed on a real X server while a configurator
// does not answer, closes the program at once, not at the request's time-out.
void TestConfiguratorRuns::escapeOnTheProgressWindowStopsTheWaitForAnAnswer()
{
    // Used by both roles: the child sets it as its time-out, and the parent derives the permitted
    // time from it.
    constexpr int TimeoutSeconds = 20;
    if (qEnvironmentVariableIsSet("SIZER_ESCAPE_CHILD")) {
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                  qEnvironmentVariable("SIZER_CHILD_URL"));
        theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey,
                                  QString::number(TimeoutSeconds));
        CSizingInputs inputs(500, 0.0);
        int check = 1;
        // The real progress window instead of NullProgress, since the key must reach a window on
        // the screen.
        CSizerProgressDlg progress;
        QElapsedTimer clock;
        clock.start();
        ComputeSolutions(inputs, qEnvironmentVariable("SIZER_CHILD_DATA"), 1000, check, ConfiguratorChecker(),
                         progress);
        // The parent reads the elapsed time from this line, so its wording and the pattern at the
        // end of the test must change together.
        std::printf("%s after %lld ms\n", progress.CloseRequested() ? "closing" : "not closing",
                    static_cast<long long>(clock.elapsed()));
        std::exit(0);
    }
    // Missing tools make the test fail here; it is not skipped.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
                 && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "Xvfb and xdotool are needed (scripts/deps installs them)");
    TestHome::WriteFile(m_home->WorkDir() + QStringLiteral("/PerfData.txt"), Rows(3));
    LoopbackHttpServer::Answer silent;
    silent.kind = LoopbackHttpServer::Answer::Kind::NeverAnswer;
    m_server->SetAnswer(silent);

    // A real X server that names its free display on standard output.
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    QVERIFY(server.waitForStarted());
    const QDeadlineTimer started(20000);
    // The display number arrives as a line of text once the X server is ready. The loop waits in
    // steps of 100 ms and gives up after 20 seconds.
    while (!server.canReadLine() && !started.hasExpired())
        server.waitForReadyRead(100);
    // A line "5" becomes ":5". Without a line only the colon is left, which the length check below
    // catches.
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    QVERIFY2(display.size() > 1, "Xvfb named no display");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SIZER_ESCAPE_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("SIZER_CHILD_URL"), m_server->ConfiguratorUrl());
    env.insert(QStringLiteral("SIZER_CHILD_DATA"), m_home->WorkDir() + QLatin1Char('/'));
    // Selects Qt's X11 platform, so that the child opens its window on the display started above.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("TestConfiguratorRuns"),
                 QStringLiteral("escapeOnTheProgressWindowStopsTheWaitForAnAnswer")});
    QVERIFY(child.waitForStarted());
    // Once the request is out, the window is focused and Escape typed on it.
    QVERIFY(m_server->WaitForRequests(1, 20000));
    QProcess tool;
    QProcessEnvironment toolEnv = QProcessEnvironment::systemEnvironment();
    toolEnv.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(toolEnv);
    // One chained call: wait until a window with exactly this title exists, give it the focus,
    // wait for that too, then press Escape there.
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                           QStringLiteral("^Sizer Progress$"), QStringLiteral("windowfocus"),
                                           QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitCode(), 0);

    // 40 seconds is twice the request's time-out. A child that ignored the key would thus still
    // end and be judged by the time it prints.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 40000);
    server.terminate();
    server.waitForFinished(5000);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("closing after (\\d+) ms")).match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
    // 20 * 1000 / 2 gives 10000 ms, so a close that came only with the time-out is told apart from
    // one caused by the key.
    QVERIFY2(match.captured(1).toInt() < TimeoutSeconds * 1000 / 2, qPrintable(out));
}

SIZER_TEST_CLASS(TestConfiguratorRuns)
#include "TestConfiguratorRuns.moc"
