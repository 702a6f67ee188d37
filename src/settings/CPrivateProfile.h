#pragma once

#include <QString>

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

private:
    QString m_path;
};
