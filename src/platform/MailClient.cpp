/*
 * Finds xdg-email, asks GIO whether a mailto handler exists, and runs the program with a subject
 * and attachments. Compose starts a child process, then polls it until it exits or the deadline
 * passes, processing the application's events meanwhile.
 */
#include "platform/MailClient.h"

#include "platform/GioLibrary.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

QString MailClient::Find()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

bool MailClient::IsConfigured()
{
    const GioLibrary* gio = GioLibrary::Get();
    GAppInfo* app = gio ? gio->appInfoGetDefaultForUriScheme("mailto") : nullptr;
    if (!app)
        return false;
    // The lookup returns a reference the caller owns; only its existence matters here.
    gio->objectUnref(app);
    return true;
}

int MailClient::Compose(const QString& program, const QString& subject, const QStringList& attachments,
                        int waitMilliseconds)
{
    std::vector<QByteArray> arguments {QFile::encodeName(program), "--utf8", "--subject", subject.toUtf8()};
    for (const QString& attachment : attachments) {
        arguments.emplace_back("--attach");
        arguments.push_back(QFile::encodeName(attachment));
    }
    // argv points into the byte arrays in arguments, so that vector must stay alive and unchanged
    // until the spawn. The null pointer ends the list.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Spawned directly rather than through QProcess, so that a client still
    // running when the wait ends is left running instead of being killed.
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program has to be a path such as Find returns.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    const QDeadlineTimer deadline(waitMilliseconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A child ended by a signal has no exit code and gives -1.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        // Checked after waitpid, so even a wait of 0 looks at the child once.
        if (deadline.hasExpired())
            return 0;
        // User input is held back so that the wait cannot start another action. processEvents
        // returns early when nothing is pending; the sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
}
