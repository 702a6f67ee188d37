#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct _GAppInfo;

// The program that opens a file, as the desktop associates it: $BROWSER when it
// names a program on PATH, else the desktop's default application for the
// file's content type (GIO). The error numbers follow the shell's: 0 found,
// 31 nothing associated.
class ShellAssociation {
public:
    static constexpr int NoAssociation = 31;

    static ShellAssociation ForFile(const QString& path);

    int Error() const { return m_nError; }
    // Starts the program on target, a file path or a URL, without waiting for
    // it; false when it could not be started.
    bool Open(const QString& target) const;

private:
    int m_nError = NoAssociation;
    QString m_strExecutable;
    QStringList m_browserCommand;      // from $BROWSER; "%s" stands for the target
    std::shared_ptr<_GAppInfo> m_pApp; // from the desktop
};
