/*
 * Gives the tests of a process a desktop of their own: a temporary directory with desktop entries
 * and a mimeapps.list that GIO reads in place of the user's. The first Use() builds it and has GIO
 * look up a file while the XDG variables point there. The setters then store a program path and
 * rewrite the association files from both stored paths. A recorder script can serve as the
 * program, and the arguments it was started with are read back from its record.
 */
#include "TestDesktop.h"

#include "platform/ShellAssociation.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

}

TestDesktop& TestDesktop::Use()
{
    static TestDesktop desktop;
    return desktop;
}

TestDesktop::TestDesktop()
{
    qunsetenv("BROWSER");
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("data/applications"));
    // This directory stays empty, so XDG_DATA_DIRS offers no installed application.
    root.mkpath(QStringLiteral("system"));
    // Content types come from the system's MIME database; applications only from here.
    QFile::link(QStringLiteral("/usr/share/mime"), root.filePath(QStringLiteral("data/mime")));
    WriteAssociations();

    // GIO must make its first lookup while all three variables point here, so the lookup sits
    // between setting XDG_CONFIG_HOME and putting it back.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("system"))));
    ShellAssociation::ForFile(root.filePath(QStringLiteral("first.html"))); // GIO takes the directories now
    qputenv("XDG_CONFIG_HOME", config);
}

QString TestDesktop::MakeRecorder(const QString& name) const
{
    const QString path = QDir(m_dir.path()).filePath(name);
    // $0 is the script's own path, so the record lands beside it under the name RecordOf() gives.
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.record\"\n";
    WriteText(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A recorder made again under the same name starts with no record.
    QFile::remove(RecordOf(path));
    return path;
}

QStringList TestDesktop::Recorded(const QString& recorder) const
{
    QFile file(RecordOf(recorder));
    // No file means that the script has not run since it was made.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestDesktop::SetBrowser(const QString& program)
{
    m_strBrowser = program;
    WriteAssociations();
    // GIO notices changed files through its monitors; wait until it has.
    const QString probe = QDir(m_dir.path()).filePath(QStringLiteral("probe.html"));
    // With no program the lookup has to fail with NoAssociation; with one it has to succeed.
    const int expected = program.isEmpty() ? ShellAssociation::NoAssociation : 0;
    QTRY_COMPARE(ShellAssociation::ForFile(probe).Error(), expected);
}

void TestDesktop::SetMailClient(const QString& program)
{
    m_strMailClient = program;
    WriteAssociations();
}

void TestDesktop::WriteAssociations()
{
    QDir root(m_dir.path());
    const QString applications = root.filePath(QStringLiteral("data/applications/"));
    // Both programs are written afresh, so setting one keeps the other.
    QByteArray defaults = "[Default Applications]\n";
    // An entry left from an earlier program would still offer itself through its MimeType line.
    QFile::remove(applications + QStringLiteral("test-browser.desktop"));
    QFile::remove(applications + QStringLiteral("test-mail.desktop"));
    if (!m_strBrowser.isEmpty()) {
        WriteText(applications + QStringLiteral("test-browser.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + QFile::encodeName(m_strBrowser)
                      + " %U\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
        defaults += "text/html=test-browser.desktop\nx-scheme-handler/http=test-browser.desktop\n"
                    "x-scheme-handler/https=test-browser.desktop\n";
    }
    if (!m_strMailClient.isEmpty()) {
        WriteText(applications + QStringLiteral("test-mail.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Test Mail\nExec=" + QFile::encodeName(m_strMailClient)
                      + " %u\nMimeType=x-scheme-handler/mailto;\n");
        defaults += "x-scheme-handler/mailto=test-mail.desktop\n";
    }
    WriteText(root.filePath(QStringLiteral("config/mimeapps.list")), defaults);
}
