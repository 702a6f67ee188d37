#pragma once

#include <QList>
#include <QString>

// The program's private profile: an INI file of sections and keys. Sections
// and keys are looked up without regard to case; values are read exactly as
// they stand after the "=". A write changes only the lines of the keys it
// writes (or adds them) and keeps every other byte, including lines it does
// not understand. Every call sees the file as it stands, so edits made by
// hand between two calls are seen; a parse is reused while the file's size,
// times and inode stay the same.
class CPrivateProfile {
public:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    explicit CPrivateProfile(QString path);

    // $XDG_CONFIG_HOME/tessaline-sizer/tessaline-sizer.ini (~/.config by default).
    static QString DefaultPath();

    const QString& Path() const { return m_path; }
    QString GetString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool HasKey(const QString& section, const QString& key) const;
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // All entries in one replacement of the file: afterwards it holds all of them or none.
    // False, with the file unchanged, when a value holds a line break or NUL, or when an
    // existing profile cannot be read whole or the new one cannot be written
    // (why, naming the file, in writeProblem when given).
    bool WriteStrings(const QList<Entry>& entries, QString* writeProblem = nullptr);
    // Why the profile cannot be read, naming the file; empty when it can (or does not exist).
    QString Problem() const;

    // One line of the file that is neither blank nor a comment.
    struct Line {
        enum class Kind { Section, Key, Stray }; // Stray: a line without "=", which readers skip
        Kind kind = Kind::Key;
        int number = 0;  // counted from 1
        QString section; // the section it stands in, as spelled in its header; empty before the first one
        QString key;     // the text before "=" without surrounding blanks, or the whole line of a stray one
        QString value;   // the text after "=" without surrounding blanks
    };
    // Every header and key line in file order, with its number, so that a
    // file of answers can be checked line by line; nullopt when the file
    // cannot be read.
    std::optional<QList<Line>> Lines() const;

private:
    QString m_path;
};
