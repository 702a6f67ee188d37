/*
 * Checks that a password is the first line of a file, or the next line of standard input, without
 * its line ending, and that a failed read gives no value but an error text. The file cases write
 * their input into a fresh TestHome. The standard input case puts a filled pipe in place of the
 * descriptor and restores the old one when the guard object goes out of scope.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "batch/PasswordSource.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Standard input replaced by a pipe holding text, for the length of one read.
class PipedStandardInput {
public:
    explicit PipedStandardInput(const QByteArray& text)
    {
        int fds[2];
        if (pipe(fds) != 0)
            qFatal("no pipe");
        // Nothing reads the pipe yet, so a text larger than the pipe's buffer would block here:
        // keep the inputs short.
        if (write(fds[1], text.constData(), size_t(text.size())) != text.size())
            qFatal("short write");
        // With the write end closed, a reader gets end of file after the text instead of waiting
        // for more.
        close(fds[1]);
        m_saved = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // The end-of-file mark belongs to the stream, not the descriptor, so one left by an
        // earlier read would outlast the swap.
        clearerr(stdin);
    }
    ~PipedStandardInput()
    {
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
};

void TestPasswordSource::fileGivesItsFirstLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::newRow("line end") << QByteArray("secret\n") << QStringLiteral("secret");
    QTest::newRow("no line end") << QByteArray("secret") << QStringLiteral("secret");
    QTest::newRow("carriage return") << QByteArray("secret\r\nsecond line\n") << QStringLiteral("secret");
    QTest::newRow("blanks kept") << QByteArray(" two words \n") << QStringLiteral(" two words ");
    // An empty file still gives a password, the empty one, unlike the missing file below, which
    // gives std::nullopt.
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
    QVERIFY2(error.startsWith(path + QStringLiteral(" cannot be read: ")), qPrintable(error));
}

void TestPasswordSource::standardInputGivesOneLineEach()
{
    // One line ends in LF and one in CRLF; after both, the third read meets the end of input.
    PipedStandardInput input("first\nsecond\r\n");
    QString error;
    // Not a terminal: no prompt, nothing echoed.
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::optional<QString>(QStringLiteral("first")));
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::optional<QString>(QStringLiteral("second")));
    QCOMPARE(error, QString());
    QCOMPARE(PasswordSource::FromStandardInput(QStringLiteral("Password: "), error), std::nullopt);
    QCOMPARE(error, QStringLiteral("no password on standard input"));
}

SIZER_TEST_CLASS(TestPasswordSource)
#include "TestPasswordSource.moc"
