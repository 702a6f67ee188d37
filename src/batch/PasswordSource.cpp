/*
 * Fetches one password as a line of text, from a file or from standard input, and strips its line
 * end. Both ways return nullopt with error set when there is nothing to read from.
 */
#include "batch/PasswordSource.h"

#include <QFile>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Takes off every trailing CR and LF, so "abc\r\n" gives "abc"; blanks stay.
QString WithoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

}

std::optional<QString> PasswordSource::FromFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // An empty file gives an empty password, not an error.
    return WithoutLineEnd(file.readLine());
}

std::optional<QString> PasswordSource::FromStandardInput(const QString& prompt, QString& error)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved {};
    if (terminal) {
        std::fputs(prompt.toUtf8().constData(), stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += char(c);
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // Tells an empty line, which is an empty password, from input already at its end.
    if (!any) {
        error = QStringLiteral("no password on standard input");
        return std::nullopt;
    }
    return WithoutLineEnd(QByteArray::fromStdString(line));
}
