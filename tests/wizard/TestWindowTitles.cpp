/*
 * Checks window captions at two levels: windowTitle() inside the test process, and the names that
 * an X server reports for the running program. For the second, PrivateXServer starts Xvfb, a copy
 * of the program is run on that display, and xdotool looks up its windows by process id. The tests
 * of message boxes queue a timer before they open the box, because Show() returns only after the
 * box is closed.
 */
#include "TestClassRegistry.h"
#include "SizerProcess.h"
#include "TestHome.h"
#include "platform/ui/QtMessageBoxService.h"
#include "sizing/ui/CSizerProgressDlg.h"
#include "wizard/ui/CWizardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// The space at the end belongs to the caption, and the comparisons are exact.
const QString FrameCaption = QStringLiteral("Orvane Tessaline Sizer for Migrating Lotus cc:Mail to Domino ");
const QString BoxCaption = QStringLiteral("Tessaline Migration Sizer");

// An X server of its own for one test, on a display number that it picks itself.
class PrivateXServer {
public:
    // With -displayfd 1 the server writes the display number it picked to its standard output,
    // followed by a newline. If that does not arrive in time, Display() stays empty, which the
    // caller has to check.
    PrivateXServer()
    {
        m_server.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1024x768x24")});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        QByteArray number;
        const QDeadlineTimer deadline(20000);
        // Output can arrive in pieces, so a "1" may be the start of "12"; only the newline shows
        // that the number is complete. The 20 seconds cover all reads together, and a server that
        // fails to start ends the loop through waitForReadyRead().
        while (!number.contains('\n') && !deadline.hasExpired()
               && m_server.waitForReadyRead(int(deadline.remainingTime())))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~PrivateXServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    QString Display() const { return m_display; }

    // The names of the visible windows of one process, once it has shown any.
    QStringList WindowNames(qint64 pid) const
    {
        // The search is repeated about every 100 ms until it finds a window. The first result that
        // is not empty is final, so windows shown later are not included; after 20 seconds without
        // one the list is empty.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QStringList ids = Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(pid)})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!ids.isEmpty()) {
                QStringList names;
                for (const QString& id : ids) {
                    QString name = Run({QStringLiteral("getwindowname"), id});
                    // Only the newline that ends the tool's output is removed. Trimming the name
                    // would also take the space at the end of FrameCaption.
                    if (name.endsWith(QLatin1Char('\n')))
                        name.chop(1);
                    names << name;
                }
                return names;
            }
            QTest::qWait(100);
        }
        return {};
    }

private:
    QString Run(const QStringList& arguments) const
    {
        // A tool that fails or prints nothing gives an empty string, which WindowNames() takes as
        // no window yet and tries again.
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QProcess m_server;
    QString m_display;
};

}

class TestWindowTitles : public QObject {
    Q_OBJECT
private slots:
    void captionsAreTheProgramsOwn();
    void messageBoxIsWideEnoughForItsCaption();
    void titleBarsOnARealDisplay_data();
    void titleBarsOnARealDisplay();
};

void TestWindowTitles::captionsAreTheProgramsOwn()
{
    CWizardDlg frame;
    QCOMPARE(frame.windowTitle(), FrameCaption);
    CSizerProgressDlg progress;
    QCOMPARE(progress.windowTitle(), QStringLiteral("Sizer Progress"));

    QString boxTitle;
    // The timer fires inside the event loop that the modal box runs. The title is copied there and
    // the click on OK lets Show() return.
    QTimer::singleShot(0, this, [&boxTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        boxTitle = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxService boxes;
    QCOMPARE(boxes.Show(QStringLiteral("Unable to open data file"), MessageButtons::Ok), MessageResult::Ok);
    QCOMPARE(boxTitle, BoxCaption);
}

void TestWindowTitles::messageBoxIsWideEnoughForItsCaption()
{
    int width = 0;
    QFont bold;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Width and font are taken while the box is open, as it is out of reach once Show() has
        // returned.
        width = box->width();
        bold = box->font();
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxService boxes;
    boxes.Show(QStringLiteral("Please enter an integer."), MessageButtons::Ok);
    bold.setBold(true);
    // Beside the caption a title bar holds the window's icon and three buttons.
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(BoxCaption) + 100, qPrintable(QString::number(width)));
}

void TestWindowTitles::titleBarsOnARealDisplay_data()
{
    QTest::addColumn<bool>("logoMissing");
    QTest::addColumn<QStringList>("names");
    // The whole list is compared, so an additional visible window fails the test just as a wrong
    // caption does.
    QTest::newRow("wizard") << false << QStringList {FrameCaption};
    QTest::newRow("message box of a missing file") << true << QStringList {BoxCaption};
}

// The toolkit decorates captions only on its way to the window system, so the
// names are read back from a real X server.
void TestWindowTitles::titleBarsOnARealDisplay()
{
    QFETCH(bool, logoMissing);
    QFETCH(QStringList, names);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
                 && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "Xvfb and xdotool are needed (scripts/deps installs them)");
    PrivateXServer server;
    QVERIFY2(!server.Display().isEmpty(), "Xvfb did not start");

    TestHome home;
    // A copy of the program away from the build tree finds its data only in
    // the working directory, where the logo can be missing.
    const QString copy = CopyProgramsTo(home.Path());
    home.CopyShippedData();
    // The file is removed from the copied data in the temporary home, so the shipped data stays
    // complete for other tests.
    if (logoMissing)
        QVERIFY(QFile::remove(home.WorkDir() + QStringLiteral("/qv_logo.gif")));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    // The test itself may run on another platform plugin, such as offscreen, and a program that
    // inherited it would never open a window on the X server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("TESSALINE_SIZER_ANSWERS"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.WorkDir());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(copy);
    QVERIFY(program.waitForStarted());
    const QStringList shown = server.WindowNames(program.processId());
    // The program is stopped before the comparison, because a failing QCOMPARE leaves the test
    // function at once.
    program.kill();
    program.waitForFinished(5000);
    QCOMPARE(shown, names);
}

SIZER_TEST_CLASS(TestWindowTitles)
#include "TestWindowTitles.moc"
