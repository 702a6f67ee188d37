/*
 * Checks which topic the help window shows for a wizard page, an unknown context and the contents
 * button. Each test makes its own window, asks for a topic and compares the path in
 * CurrentTopic(). The text browser is found by object name, so renaming it breaks these tests.
 */
#include "TestClassRegistry.h"
#include "session/CSizerApp.h"
#include "platform/ui/HelpWindow.h"
#include "wizard/WizardPages.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void everyPageHasATopicOfItsOwn_data();
    void everyPageHasATopicOfItsOwn();
    void unknownContextShowsTheContents();
    void contentsButtonShowsTheContents();
    void madeWhenFirstAskedFor();
};

void TestHelpWindow::everyPageHasATopicOfItsOwn_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 9; ++page)
        QTest::addRow("page %d", page) << page;
}

void TestHelpWindow::everyPageHasATopicOfItsOwn()
{
    QFETCH(int, page);
    const quint32 context = CSizerApp::PageHelpContext(page);
    HelpWindow help;
    help.ShowTopic(context, 1);
    QVERIFY(help.isVisible());
    QCOMPARE(help.CurrentTopic(), HelpWindow::TopicPath(context));
    const auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    QVERIFY(browser);
    // A matching path alone doesn't show that the page could be loaded; a missing resource would
    // leave the browser without text.
    QVERIFY(!browser->toPlainText().trimmed().isEmpty());
}

void TestHelpWindow::unknownContextShowsTheContents()
{
    HelpWindow help;
    help.ShowTopic(0x12345, 1);
    QVERIFY(help.isVisible());
    QCOMPARE(help.CurrentTopic(), QStringLiteral("qrc:/help/contents.html"));
}

void TestHelpWindow::contentsButtonShowsTheContents()
{
    HelpWindow help;
    // Opened on a page's topic first, so that the contents path at the end comes from the click.
    help.ShowTopic(CSizerApp::PageHelpContext(WizardPage::AutoDetect), 1);
    QPushButton* contents = nullptr;
    for (QPushButton* button : help.findChildren<QPushButton*>()) {
        // Matched with its ampersand; a changed label leaves the pointer null and stops the test
        // at the check below.
        if (button->text() == QStringLiteral("&Contents"))
            contents = button;
    }
    QVERIFY(contents);
    QTest::mouseClick(contents, Qt::LeftButton);
    QCOMPARE(help.CurrentTopic(), QStringLiteral("qrc:/help/contents.html"));
}

void TestHelpWindow::madeWhenFirstAskedFor()
{
    HelpWindow help;
    // Nothing is built by the constructor, and CurrentTopic() must cope with that by returning an
    // empty string.
    QVERIFY(!help.findChild<QTextBrowser*>());
    QVERIFY(help.CurrentTopic().isEmpty());
    help.ShowContents();
    QVERIFY(help.isVisible());
    QVERIFY(help.findChild<QTextBrowser*>(QStringLiteral("helpBrowser")));
    QCOMPARE(help.CurrentTopic(), QStringLiteral("qrc:/help/contents.html"));
}

SIZER_TEST_CLASS(TestHelpWindow)
#include "TestHelpWindow.moc"
