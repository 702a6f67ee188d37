/*
 * Hands report files to the mail program as attachments of one message. MailReport runs the whole
 * path with a local CMailMessage: find the client, check that mail is configured, attach, send.
 * The client found is kept in g_hMapiLibrary, which the destructor empties, so the next message
 * searches again.
 */
#include "report/CMailMessage.h"

#include "platform/MailClient.h"
#include "platform/MessageBoxService.h"
#include "report/ReportGlobals.h"

CMailMessage::CMailMessage()
{
    if (g_hMapiLibrary.isEmpty())
        g_hMapiLibrary = MailClient::Find();
    if (g_hMapiLibrary.isEmpty()) {
        MessageBox(QStringLiteral("Unable to load the mail system. The program requires that a Simple MAPI client, "
                                  "such as Outlook 97, has been properly configured"));
        m_nStatus = LibraryNotLoaded;
    }
}

CMailMessage::~CMailMessage()
{
    g_hMapiLibrary.clear();
}

void CMailMessage::MailReport(const QStringList& files)
{
    CMailMessage message;
    if (message.m_nStatus != Ready || !IsMailAvailable())
        return;
    message.m_strSubject = QString::fromLatin1(Subject);
    for (const QString& file : files) {
        // Without a slash lastIndexOf gives -1, and adding 1 keeps the whole string. Leading
        // spaces are dropped only for the comparison; the attachment keeps its full path.
        QStringView name = QStringView(file).mid(file.lastIndexOf(QLatin1Char('/')) + 1);
        while (!name.isEmpty() && name.front().isSpace())
            name = name.mid(1);
        if (name != QLatin1String("ReportTemp.htm"))
            message.AddAttachment(file);
    }
    message.Send();
}

void CMailMessage::AddAttachment(const QString& path)
{
    m_attachments << path;
}

int CMailMessage::Send()
{
    if (MailClient::Compose(g_hMapiLibrary, m_strSubject, m_attachments) == 0)
        return 1;
    MessageBox(QStringLiteral("The mail program could not create the message."));
    return 0;
}

int IsMailAvailable()
{
    // -1 means not asked yet; afterwards the stored 0 or 1 is returned without asking again.
    if (g_nMailAvailable == -1)
        g_nMailAvailable = MailClient::IsConfigured() ? 1 : 0;
    return g_nMailAvailable;
}
