#pragma once

#include <QByteArray>
#include <QString>

// A folder below parent whose name is Latin-1, not UTF-8, holding a whole set
// of data files: perfData as PerfData.txt, the shipped files for the others.
// It is the working directory while this lives; then parent is again, and the
// folder goes, which a temporary directory could not remove, unable to spell it.
class Latin1WorkDir {
public:
    Latin1WorkDir(const QString& parent, const QByteArray& perfData);
    ~Latin1WorkDir();
    Latin1WorkDir(const Latin1WorkDir&) = delete;
    Latin1WorkDir& operator=(const Latin1WorkDir&) = delete;

    // Whether the folder and its files were made and entered.
    bool IsEntered() const { return m_entered; }

private:
    QByteArray FilePath(const QString& name) const;

    QString m_parent;
    QByteArray m_dir;
    bool m_entered = false;
};
