#include "postoffice/PasswordPrompt.h"

#include "postoffice/PasswordMemory.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler puts back; set only while a prompt waits.
termios g_saved{};

void RestoreAndEnd(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    // The default action ends the program as the signal would have, once this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// Echo off for as long as it lives, with the signals that end the program
// restoring the terminal first.
class QuietTerminal {
public:
    QuietTerminal()
    {
        if (::tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        struct sigaction restore {};
        restore.sa_handler = RestoreAndEnd;
        sigemptyset(&restore.sa_mask);
        for (int signal : EndingSignals)
            sigaddset(&restore.sa_mask, signal);
        for (size_t i = 0; i < std::size(EndingSignals); ++i)
            ::sigaction(EndingSignals[i], &restore, &m_previous[i]);
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        m_active = true;
    }
    ~QuietTerminal()
    {
        if (!m_active)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        for (size_t i = 0; i < std::size(EndingSignals); ++i)
            ::sigaction(EndingSignals[i], &m_previous[i], nullptr);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    struct sigaction m_previous[std::size(EndingSignals)]{};
    bool m_active = false;
};

}

std::optional<QString> PasswordPrompt::ReadLine(const QString& prompt)
{
    PasswordMemory::Protect();
    const bool terminal = ::isatty(STDIN_FILENO);
    QByteArray line;
    bool any = false;
    {
        std::optional<QuietTerminal> quiet;
        if (terminal) {
            std::fputs(prompt.toUtf8().constData(), stderr);
            std::fflush(stderr);
            quiet.emplace();
        }
        // Room for any password typed, so that the line is never moved and left behind.
        line.reserve(4096);
        // A byte at a time past the C library's buffer: nothing after the line
        // is taken from the next reader, and no copy stays in a stream buffer.
        char c = 0;
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1)
                break;
            any = true;
            if (c == '\n')
                break;
            if (line.size() < line.capacity())
                line.append(c);
        }
        PasswordMemory::Wipe(&c, 1);
    }
    if (terminal)
        std::fputc('\n', stderr);
    if (!any)
        return std::nullopt;
    while (line.endsWith('\r'))
        line.chop(1);
    QString password = QString::fromUtf8(line);
    PasswordMemory::Wipe(line);
    return password;
}
