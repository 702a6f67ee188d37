/*
 * Opens the save dialog twice and checks where it starts: in Documents under the home folder at
 * first, then in the folder of the last save. GetSaveFileName returns only once the dialog is
 * closed, so each answer is queued before the call and given by a timer while the dialog is up.
 */
#include "TestClassRegistry.h"
#include "TestHome.h"
#include "platform/ui/QtSaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The desktop's save dialog as "Save Report" opens it.
class TestSaveFileDialog : public QObject {
    Q_OBJECT
private slots:
    void opensInTheFolderOfTheLastSave();
};

namespace {

// Answers the next save dialog with name (a path, or a name in the folder it
// shows) and reports the folder it opened in.
void AnswerNextDialog(const QString& name, QString& openedIn)
{
    // The string is captured by reference and written later, so it must outlive the timer.
    QTimer::singleShot(0, [name, &openedIn] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        openedIn = dialog->directory().absolutePath();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        // QFileDialog::accept is protected; calling it by name through the meta-object gets round
        // that.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}

void TestSaveFileDialog::opensInTheFolderOfTheLastSave()
{
    TestHome home;
    const QByteArray oldHome = qgetenv("HOME");
    // Set before the dialog is made, so that Documents is looked up under the test's own home.
    qputenv("HOME", QFile::encodeName(home.Path()));
    const QString documents = home.Path() + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents));
    const QString reports = home.Path() + QStringLiteral("/reports");
    QVERIFY(QDir().mkpath(reports));

    QtSaveFileDialog dialog;
    const SaveFileRequest request{QStringLiteral("HTML Files (*.html)"), QStringLiteral("html")};
    QString openedIn;
    AnswerNextDialog(reports + QStringLiteral("/first.html"), openedIn);
    QCOMPARE(dialog.GetSaveFileName(request), std::optional<QString>(reports + QStringLiteral("/first.html")));
    QCOMPARE(openedIn, documents);

    // A bare name: the path returned shows which folder it was resolved against.
    AnswerNextDialog(QStringLiteral("second.html"), openedIn);
    QCOMPARE(dialog.GetSaveFileName(request), std::optional<QString>(reports + QStringLiteral("/second.html")));
    QCOMPARE(openedIn, reports);
    qputenv("HOME", oldHome);
}

SIZER_TEST_CLASS(TestSaveFileDialog)
#include "TestSaveFileDialog.moc"
