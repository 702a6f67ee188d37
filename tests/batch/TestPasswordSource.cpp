/*
 * Checks how a password is read from a file, from piped standard input and at a terminal prompt,
 * and what a process killed at that prompt leaves behind. The file and pipe cases call
 * PasswordSource inside the test process, with descriptor 0 swapped for a pipe where it is needed.
 * The terminal cases start the built executable under a PseudoTerminal, wait for its second
 * prompt, send a signal, and then look at the wait status and the echo flag.
 */
#include "PseudoTerminal.h"
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "batch/PasswordSource.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Standard input replaced by a pipe holding text, for the length of one read.
class PipedStandardInput {
public:
    // The whole text is written before anything reads it, so it must fit in the pipe's buffer, or
    // write would block.
    explicit PipedStandardInput(const QByteArray& text)
    {
        int fds[2];
        if (pipe(fds) != 0)
            qFatal("no pipe");
        if (write(fds[1], text.constData(), size_t(text.size())) != text.size())
            qFatal("short write");
        // With the only write end closed, a read past the last line meets end of file instead of
        // waiting for ever.
        close(fds[1]);
        m_saved = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // The end-of-file flag belongs to the stream, not to the descriptor, so one set by an
        // earlier read would outlast the swap.
        clearerr(stdin);
    }
    ~PipedStandardInput()
    {
        // The constructor closed its other copy of the read end, so this dup2 drops the last one
        // and the pipe goes away with it.
        dup2(m_saved, STDIN_FILENO);
        close(m_saved);
        clearerr(stdin);
    }

private:
    int m_saved = -1;
};

}

class TestPasswordSource : public QObject {
    Q_OBJECT
private slots:
    void fileGivesItsFirstLine_data();
    void fileGivesItsFirstLine();
    void unreadableFileSaysWhy();
    void standardInputGivesOneLineEach();
    void processHoldingAPasswordIsNotDumpable_data();
    void processHoldingAPasswordIsNotDumpable();
    void signalAtThePromptRestoresTheTerminal_data();
    void signalAtThePromptRestoresTheTerminal();
    void firstPasswordStaysOutOfCoreDumps();

private:
    // The answers run of the shipped sample, which reads HQ's password from
    // its file and then asks for EAST's on the terminal.
    bool StartSampleRun(PseudoTerminal& terminal, const TestHome& home, const QStringList& environment = {},
                        long coreLimit = -1) const;
};

void TestPasswordSource::fileGivesItsFirstLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::newRow("line end") << QByteArray("secret\n") << QStringLiteral("secret");
    QTest::newRow("no line end") << QByteArray("secret") << QStringLiteral("secret");
    // Both characters of the line end go, and the second line is not part of the password.
    QTest::newRow("carriage return") << QByteArray("secret\r\nsecond line\n") << QStringLiteral("secret");
    QTest::newRow("blanks kept") << QByteArray(" two words \n") << QStringLiteral(" two words ");
    // An empty file counts as an empty password: the comparison is with an optional that holds an
    // empty string, not with nullopt.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestPasswordSource::fileGivesItsFirstLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    TestHome home;
    const QString path = home.WorkDir() + QStringLiteral("/password");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString error;
    QCOMPARE(PasswordSource::FromFile(path, error), std::optional<QString>(password));
    QCOMPARE(error, QString());
}

void TestPasswordSource::unreadableFileSaysWhy()
{
    TestHome home;
    QString error;
    const QString path = home.WorkDir() + QStringLiteral("/none");
    QCOMPARE(PasswordSource::FromFile(path, error), std::nullopt);
    // Only the start of the message is compared, because the reason after the colon may differ
    // between systems.
    QVERIFY2(error.startsWith(path + QStringLiteral(" cannot be read: ")), qPrintable(error));
}

// The three calls share one pipe and depend on their order: each of the first two must take one
// line and leave the rest for the next, and the third finds the input used up.
void TestPasswordSource::standardInputGivesOneLineEach()
{
    PipedStandardInput input("first\nsecond\r\n");
    QString error;
    // Not a terminal: no prompt, nothing echoed.
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::optional<QString>(QStringLiteral("first")));
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::optional<QString>(QStringLiteral("second")));
    QCOMPARE(error, QString());
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::nullopt);
    QCOMPARE(error, QStringLiteral("no password on standard input"));
}

void TestPasswordSource::processHoldingAPasswordIsNotDumpable_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("password file") << true;
    QTest::newRow("standard input") << false;
}

// Once made undumpable the test's process stays so; the first row to run checks the change.
void TestPasswordSource::processHoldingAPasswordIsNotDumpable()
{
    QFETCH(bool, fromFile);
    TestHome home;
    const QString path = home.WorkDir() + QStringLiteral("/password");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    file.close();
    // The pipe is set up for both rows, though only the standard input row reads from it.
    PipedStandardInput input("secret\n");
    QString error;
    const std::optional<QString> password
        = fromFile ? PasswordSource::FromFile(path, error) : PasswordSource::FromStandardInput(QString(), error);
    QCOMPARE(password, std::optional<QString>(QStringLiteral("secret")));
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

// True only if the program started and asked for EAST's password within 60 seconds. By then it has
// got past HQ's, which comes from the file. The extra environment is added after the two fixed
// settings.
bool TestPasswordSource::StartSampleRun(PseudoTerminal& terminal, const TestHome& home,
                                        const QStringList& environment, long coreLimit) const
{
    const QStringList arguments = {QStringLiteral("--answers"),
                                   QStringLiteral(SIZER_SOURCE_DIR "/data/postoffices/sample.answers.ini"),
                                   QStringLiteral("--no-check")};
    return terminal.Start(QStringLiteral(SIZER_EXECUTABLE), arguments, home.WorkDir(),
                          QStringList {QStringLiteral("XDG_CONFIG_HOME=") + home.ConfigDir(),
                                       QStringLiteral("QT_QPA_PLATFORM=offscreen")}
                              + environment,
                          coreLimit)
        && terminal.WaitForOutput("Password for post office EAST: ", 60000);
}

void TestPasswordSource::signalAtThePromptRestoresTheTerminal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void TestPasswordSource::signalAtThePromptRestoresTheTerminal()
{
    QFETCH(int, signal);
    TestHome home;
    PseudoTerminal terminal;
    QVERIFY(terminal.EchoOn());
    QVERIFY2(StartSampleRun(terminal, home), terminal.Output().constData());
    // The prompt can be seen before echo is switched off, so the flag is polled. A signal sent
    // while echo is still on would not show that anything was restored.
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.EchoOn(), 10000);
    terminal.Signal(signal);
    const int status = terminal.WaitForEnd(30000);
    // The process has to die of the signal itself; a normal exit, even with an error code, fails
    // here.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QVERIFY(terminal.EchoOn());
}

// SIGQUIT while the run waits for the second password, with the first one
// read and checked, under a real core limit: no core is written.
void TestPasswordSource::firstPasswordStaysOutOfCoreDumps()
{
    // Where a core could not be found, its absence would prove nothing, so the test is skipped.
    if (const QString reason = PseudoTerminal::CoresNotFindable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    TestHome home;
    PseudoTerminal terminal;
    // The sanitizers' own default is no core at all.
    QVERIFY2(StartSampleRun(terminal, home, {QStringLiteral("ASAN_OPTIONS=disable_coredump=0")}, 64L << 20),
             terminal.Output().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.EchoOn(), 10000);
    terminal.Signal(SIGQUIT);
    const int status = terminal.WaitForEnd(60000);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGQUIT);
    // The wait status tells whether a core was dumped, and the next check looks for the file
    // itself in the run's working directory.
    QVERIFY(!WCOREDUMP(status));
    QVERIFY(!QFile::exists(home.WorkDir() + QStringLiteral("/core")));
}

SIZER_TEST_CLASS(TestPasswordSource)
#include "TestPasswordSource.moc"
