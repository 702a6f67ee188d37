/*
 * Runs the registered test classes one after another in one application, offscreen unless
 * QT_QPA_PLATFORM is already set. Static initialisers fill the registry before main() starts;
 * main() then prepares the environment, picks one class or takes them all, and creates each test
 * object just for its own run.
 */
#include "EndedProcess.h"
#include "TestClassRegistry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

struct Registration {
    const char* name;
    std::function<QObject*()> factory;
};

std::vector<Registration>& Registrations()
{
    // Built on first use, since initialisers in other source files may register before this file's
    // own have run.
    static std::vector<Registration> registrations;
    return registrations;
}

}

int RegisterTestClass(const char* name, std::function<QObject*()> factory)
{
    Registrations().push_back({name, std::move(factory)});
    return int(Registrations().size());
}

// Usage: test_<folder> [ClassName] [Qt Test options and functions]
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    FailOnUnexpectedEndProcess();

    QStringList args = QApplication::arguments();
    QString onlyClass;
    if (args.size() > 1 && !args.at(1).startsWith(QLatin1Char('-'))) {
        for (const Registration& r : Registrations()) {
            if (args.at(1) == QLatin1String(r.name)) {
                // Taken out of the arguments, or Qt Test would look for a test function of that
                // name.
                onlyClass = args.takeAt(1);
                break;
            }
        }
    }

    int failures = 0;
    for (const Registration& r : Registrations()) {
        if (!onlyClass.isEmpty() && onlyClass != QLatin1String(r.name))
            continue;
        std::unique_ptr<QObject> test(r.factory());
        failures += QTest::qExec(test.get(), args);
    }
    // An exit status keeps eight bits, so 256 failures returned as they are would read as success.
    return failures == 0 ? 0 : 1;
}
