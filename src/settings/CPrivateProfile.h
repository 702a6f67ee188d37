#pragma once

#include <QList>
#include <QString>

#include <optional>

// The program's private profile: an INI file of sections and keys. Sections
// and keys are looked up without regard to case, keys are written exactly as
// spelled (blanks included), and lines the program does not touch are kept.
// Every call reads or writes the file afresh, so edits made by hand between
// two calls are seen.
class CPrivateProfile {
public:
    explicit CPrivateProfile(QString path);

    // $XDG_CONFIG_HOME/tessaline-sizer/tessaline-sizer.ini (~/.config by default).
    static QString DefaultPath();

    const QString& Path() const { return m_path; }
    QString GetString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool WriteString(const QString& section, const QString& key, const QString& value);

    // One line of the file that is neither blank nor a comment.
    struct Entry {
        enum class Kind { Section, Key, Stray }; // Stray: a line without "=", which readers skip
        Kind kind = Kind::Key;
        int line = 0;    // counted from 1
        QString section; // as spelled in its header; empty before the first one
        QString key;     // the text before "=", or the whole line of a stray one
        QString value;
    };
    // Every header and key line in file order, with the line it stands on, so
    // that a file of answers can be checked line by line; nullopt when the
    // file cannot be read.
    std::optional<QList<Entry>> Entries() const;

private:
    QString m_path;
};
