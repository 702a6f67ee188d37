#pragma once

#include <QString>
#include <QStringList>

// One message handed to the user's mail client: the subject and the attached
// files, shown in the client's compose window, where the user addresses and
// sends it. Lives for one "Mail Report" action.
class CMailMessage {
public:
    enum { Ready = 0, LibraryNotLoaded = 1 };
    static constexpr const char* Subject = "Sizer Report for Migration from cc:mail to Domino";

    // The "Mail Report" action: a message with the subject and every file of
    // files except the template copy, in their order.
    static void MailReport(const QStringList& files);

    // Loads the hand-over program; without it the user is told and the
    // status is LibraryNotLoaded.
    CMailMessage();
    ~CMailMessage();
    CMailMessage(const CMailMessage&) = delete;
    CMailMessage& operator=(const CMailMessage&) = delete;

    void AddAttachment(const QString& path);
    // Opens the compose window; 1 when the client took the message, 0 after
    // telling the user that it could not.
    int Send();

    QString m_strSubject;
    QStringList m_attachments;
    int m_nStatus = Ready;
};

// 1 when the desktop names a mail client for mailto links; asked once per run.
int IsMailAvailable();
