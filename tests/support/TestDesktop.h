#pragma once

#include <QString>
#include <QTemporaryDir>

// The desktop's associations for the tests of one process: which program opens
// HTML files and web links, and which takes mailto links, as a desktop file
// and a mimeapps.list of our own. GIO reads the XDG directories once per
// process, so the first Use() points them here for the rest of the run (the
// profile keeps following $XDG_CONFIG_HOME) and unsets $BROWSER; each test
// then sets the programs.
class TestDesktop {
public:
    static TestDesktop& Use();

    // Writes an executable script that appends each argument, one a line, to
    // a record file; returns the script's path.
    QString MakeRecorder(const QString& name) const;
    QString RecordOf(const QString& recorder) const { return recorder + QStringLiteral(".record"); }
    QStringList Recorded(const QString& recorder) const;

    // Names the program for text/html, http and https; an empty program names none.
    void SetBrowser(const QString& program);
    // Names the program for mailto links, or none.
    void SetMailClient(const QString& program);

private:
    TestDesktop();
    void WriteAssociations();

    QTemporaryDir m_dir;
    QString m_strBrowser;
    QString m_strMailClient;
};
