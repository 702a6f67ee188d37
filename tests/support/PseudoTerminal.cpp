/*
 * Runs a child program on a pseudo-terminal pair and talks to it through the master side. Start
 * forks the child; WaitForOutput and WaitForEnd then both append what they read to m_output, so
 * text that arrives during one wait is still there for the other. m_pid is positive only while
 * there is a child that has not been reaped.
 */
#include "PseudoTerminal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

PseudoTerminal::PseudoTerminal()
{
    // With both descriptors at -1, Start refuses to run and the destructor has nothing to close.
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        m_master = m_slave = -1;
}

PseudoTerminal::~PseudoTerminal()
{
    // A timeout of 0 makes one check, which reaps a child that has already ended and sets m_pid to
    // -1. A child still running is killed, and the blocking waitpid leaves no zombie behind.
    if (m_pid > 0 && WaitForEnd(0) == -1) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PseudoTerminal::Start(const QString& program, const QStringList& arguments, const QString& workDir,
                           const QStringList& environment, long coreLimit)
{
    if (m_master < 0)
        return false;
    // Everything the child needs is made before the fork: after it only exec's preparations run.
    std::vector<QByteArray> argStorage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argStorage.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> envStorage;
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList() + environment)
        envStorage.push_back(entry.toLocal8Bit());
    // The pointers refer into argStorage and envStorage, so they are taken only once both are
    // complete. Each array ends with the null that execve requires.
    std::vector<char*> argv, envp;
    for (QByteArray& a : argStorage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envStorage)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(workDir);

    m_pid = ::fork();
    if (m_pid < 0)
        return false;
    // setsid comes first because only a session leader without a controlling terminal can acquire
    // one through TIOCSCTTY. The slave is closed after dup2 has given the child its three copies.
    if (m_pid == 0) {
        ::setsid();
        ::ioctl(m_slave, TIOCSCTTY, 0);
        ::dup2(m_slave, STDIN_FILENO);
        ::dup2(m_slave, STDOUT_FILENO);
        ::dup2(m_slave, STDERR_FILENO);
        ::close(m_master);
        ::close(m_slave);
        if (coreLimit >= 0) {
            const rlimit limit{rlim_t(coreLimit), rlim_t(coreLimit)};
            ::setrlimit(RLIMIT_CORE, &limit);
        }
        // A failed chdir or execve shows up only as exit code 127 in the wait status, as Start has
        // already returned true in the parent. _exit skips the exit handlers and stdio buffers
        // copied from the test process.
        if (::chdir(dir.constData()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return true;
}

bool PseudoTerminal::WaitForOutput(const QByteArray& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The search covers all output so far, so text that came earlier succeeds at once without
    // reading. Waiting twice for the same prompt therefore does not wait for a second one.
    while (!m_output.contains(text)) {
        pollfd ready{m_master, POLLIN, 0};
        if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_output.append(buffer, got);
    }
    return true;
}

bool PseudoTerminal::Write(const QByteArray& bytes)
{
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

bool PseudoTerminal::EchoOn() const
{
    termios settings{};
    return ::tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

void PseudoTerminal::Signal(int signal) const
{
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

int PseudoTerminal::WaitForEnd(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            // Forgetting the id keeps Signal and the destructor from reaching another process that
            // is later given the same number.
            m_pid = -1;
            return status;
        }
        if (ended < 0 || deadline.hasExpired())
            return -1;
        // Drained, so that a program writing to the terminal is not held up.
        pollfd ready{m_master, POLLIN, 0};
        // The 10 ms poll also paces the loop, which would otherwise spin on waitpid.
        if (::poll(&ready, 1, 10) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got > 0)
                m_output.append(buffer, got);
        }
    }
}

QString PseudoTerminal::CoresNotFindable()
{
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!pattern.open(QIODevice::ReadOnly) || pattern.readAll().trimmed() != "core")
        return QStringLiteral("cores are not written as \"core\" in the working directory here");
    // If this file cannot be opened, plain "core" naming is assumed.
    QFile usesPid(QStringLiteral("/proc/sys/kernel/core_uses_pid"));
    if (usesPid.open(QIODevice::ReadOnly) && usesPid.readAll().trimmed() != "0")
        return QStringLiteral("cores are named with the process id here");
    return {};
}
