#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program run on a pseudo-terminal of its own, as from a user's shell: its
// standard input, output and error are the terminal, which is its
// controlling one. The test keeps the terminal open after the program ends,
// so that its settings can be read then.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // environment: NAME=value entries added to the test's own; coreLimit:
    // the program's RLIMIT_CORE in bytes, or -1 to leave it.
    bool Start(const QString& program, const QStringList& arguments, const QString& workDir,
               const QStringList& environment = {}, long coreLimit = -1);
    // Reads what the program writes until text has come; false after timeoutMs.
    bool WaitForOutput(const QByteArray& text, int timeoutMs);
    bool Write(const QByteArray& bytes);
    bool EchoOn() const;
    void Signal(int signal) const;
    // The wait status once the program has ended; -1 after timeoutMs.
    int WaitForEnd(int timeoutMs);

    QByteArray Output() const { return m_output; }

    // Why a core written by a program in its working directory cannot be
    // looked for here (the system names or places cores otherwise); empty
    // when it can.
    static QString CoresNotFindable();

private:
    int m_master = -1;
    int m_slave = -1;
    pid_t m_pid = -1;
    QByteArray m_output;
};
