#pragma once

#include <QString>
#include <QStringList>

// Hands a message to the user's mail client through xdg-email, which opens
// the client's compose window with the subject and the attachments.
class MailClient {
public:
    // How long Compose waits for xdg-email to report; a client that keeps it
    // running longer (it may stay open until the user closes it) is taken as
    // having received the message.
    static constexpr int WaitMilliseconds = 10000;

    // The path of xdg-email on PATH; empty when it is not installed.
    static QString Find();
    // Whether the desktop names a program for mailto links.
    static bool IsConfigured();
    // Runs program with the subject and attachments. 0 when the mail client
    // took the message; otherwise xdg-email's exit code, or -1 when it could
    // not be started.
    static int Compose(const QString& program, const QString& subject, const QStringList& attachments,
                       int waitMilliseconds = WaitMilliseconds);
};
