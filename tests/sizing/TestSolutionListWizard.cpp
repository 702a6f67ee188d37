/*
 * Drives the whole wizard to the solution list while a local HTTP server plays the configurator.
 * With a good answer the list is computed on the first arrival and kept on the next one. With a
 * 503 answer the connection warning appears, and cancelling it must end the program with code 0.
 * That end is checked twice: in this process, where it is turned into a return, and in a child
 * process that really exits.
 */
#include "EndedProcess.h"
#include "LoopbackHttpServer.h"
#include "MessageTexts.h"
#include "ScriptedMessageBoxes.h"
#include "TestClassRegistry.h"
#include "WizardFixture.h"
#include "session/CSizerApp.h"
#include "platform/AnsweringMessageBoxes.h"
#include "platform/ProcessExit.h"
#include "sizing/CSizingInputs.h"
#include "sizing/ui/CSolutionListPage.h"
#include "settings/SizerProfile.h"
#include "sizing/SizingGlobals.h"
#include "wizard/WizardPages.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

using MessageTexts::ConnectionWarning;
constexpr int SolutionListPage = WizardPage::SolutionList;

// The offline road with 500 users, up to the disk storage page.
void DriveToDiskStorage(WizardFixture& wizard)
{
    wizard.OfflineToDomino(1, 100, 500);
    // Stops one page short, so that each test takes the last step itself once its server and
    // message boxes are ready. QVERIFY returns from the enclosing function on failure, which is
    // why this helper returns void.
    while (wizard.Current() < SolutionListPage - 1)
        QVERIFY(wizard.Next());
}

QStringList Lines(const CSolutionListPage* page)
{
    QStringList lines;
    for (int i = 0; i < page->m_solutionList->count(); ++i)
        lines << page->m_solutionList->item(i)->text();
    return lines;
}

}

class TestSolutionListWizard : public QObject {
    Q_OBJECT
private slots:
    void arrivalComputesOnceAndKeepsTheList();
    void cancelOnTheWarningClosesTheWizard();
    void cancelOnTheWarningEndsTheRealProcessWithCodeZero();
};

void TestSolutionListWizard::arrivalComputesOnceAndKeepsTheList()
{
    // Declared before the wizard and therefore destroyed after it, so the server is there as long
    // as the wizard may send requests.
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer accept;
    accept.body = "<p>Configuration complete</p>";
    server.SetAnswer(accept);
    ScriptedMessageBoxes boxes;
    WizardFixture wizard;
    wizard.Start();
    // Must come before the step to the list, which sends the requests.
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    DriveToDiskStorage(wizard);

    QVERIFY(wizard.Next());
    QCOMPARE(wizard.Current(), SolutionListPage);
    auto* page = wizard.Page<CSolutionListPage>(SolutionListPage);
    const QStringList lines = Lines(page);
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QStringLiteral("1xOrvane Pro 1800 2XPentium III 500MHz"));
    for (QPushButton* button : {page->m_btnGenerate, page->m_btnMail, page->m_btnView, page->m_btnSave})
        QVERIFY(!button->isEnabled());
    QCOMPARE(g_pSizingInputs->m_bChanged, 0);
    QVERIFY(!wizard.Wizard()->NextButton()->isEnabled());
    // Remembered so that the second arrival can be compared with it; the first one made ten
    // requests for ten lines.
    const qsizetype requests = server.Requests().size();
    QCOMPARE(requests, 10);

    // Back and forth without touching an answer: same lines, same mark, no request.
    page->m_solutionList->item(2)->setCheckState(Qt::Checked);
    QVERIFY(wizard.Back());
    QVERIFY(wizard.Next());
    QCOMPARE(wizard.Current(), SolutionListPage);
    QCOMPARE(Lines(page), lines);
    QCOMPARE(page->m_solutionList->item(2)->checkState(), Qt::Checked);
    // The server runs in this thread and sees a request only while events are processed. The wait
    // gives a late request the chance to arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(server.Requests().size(), requests);
    VERIFY_MESSAGE_BOXES(boxes);
}

void TestSolutionListWizard::cancelOnTheWarningClosesTheWizard()
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer failure;
    failure.status = 503;
    server.SetAnswer(failure);
    ScriptedMessageBoxes boxes;
    WizardFixture wizard;
    wizard.Start();
    TestHome::PointProfileAt(server.ConfiguratorUrl());
    DriveToDiskStorage(wizard);
    QCOMPARE(wizard.Current(), SolutionListPage - 1);

    boxes.Expect(ConnectionWarning, MessageResult::Cancel, MessageButtons::OkCancel);
    // ExitCodeOf would give -1 if the cancel did not end the process, so 0 shows both that it
    // ended and with which code.
    QCOMPARE(ExitCodeOf([&] { wizard.Wizard()->OnNext(); }), 0);
    QVERIFY(!wizard.Wizard()->isVisible());
    QCOMPARE(wizard.Wizard()->result(), int(QDialog::Rejected));
    QCOMPARE(g_bConfiguratorCheck, 0);
    VERIFY_MESSAGE_BOXES(boxes);
}

// The test starts its own executable again with just this test function. The environment variable
// tells the second process to take the child branch, so parent and child share one function.
void TestSolutionListWizard::cancelOnTheWarningEndsTheRealProcessWithCodeZero()
{
    if (qEnvironmentVariableIsSet("SIZER_WIZARD_CANCEL_CHILD")) {
        // The child: the real wizard, boxes answered as in an unattended run, the real process end.
        SetEndProcessHandler(nullptr);
        AnsweringMessageBoxes answering({QStringLiteral("cancel")});
        const ScopedMessageBoxService installed(&answering);
        WizardFixture wizard;
        wizard.Start();
        TestHome::PointProfileAt(qEnvironmentVariable("SIZER_CHILD_URL"));
        DriveToDiskStorage(wizard);
        // Is expected not to return: the warning is answered with "cancel", and that ends the
        // process inside this call.
        wizard.Next();
        std::printf("the wizard went on\n");
        // Reached if the wizard went on. The code 3 keeps this case apart from the expected 0.
        std::exit(3);
    }

    LoopbackHttpServer server;
    LoopbackHttpServer::Answer failure;
    failure.status = 503;
    server.SetAnswer(failure);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SIZER_WIZARD_CANCEL_CHILD"), QStringLiteral("1"));
    // The child cannot see the server object, so it gets the address, built the same way as
    // ConfiguratorUrl.
    env.insert(QStringLiteral("SIZER_CHILD_URL"), server.BaseUrl() + QStringLiteral("/configure?"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("TestSolutionListWizard"),
                 QStringLiteral("cancelOnTheWarningEndsTheRealProcessWithCodeZero")});
    QVERIFY(child.waitForStarted());
    // Keeps the event loop running while it waits. The server that answers the child lives in this
    // thread, so a blocking waitForFinished would leave the child without its 503.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30000);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    // Checked first, because the exit code means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(out + err));
    QVERIFY2(err.contains(QStringLiteral("message: ") + ConnectionWarning + QStringLiteral("\nanswer: cancel")),
             qPrintable(err));
    QVERIFY2(!out.contains(QStringLiteral("the wizard went on")), qPrintable(out));
    // Shows that the child did reach this server before it ended.
    QVERIFY(!server.Requests().isEmpty());
}

SIZER_TEST_CLASS(TestSolutionListWizard)
#include "TestSolutionListWizard.moc"
