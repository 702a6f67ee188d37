#pragma once

#include <QString>

#include <cstdio>
#include <utility>

// One post office as the selection page lists it: read, or only known from
// another post office's directory (then its numbers are 0).
class CPostOffice {
public:
    // A post office named in another post office's directory: taken over,
    // as a listing makes the texts for it alone.
    CPostOffice(QString name, QString location)
        : m_strLocation(std::move(location))
        , m_strName(std::move(name))
    {
    }
    // The result of a successful read.
    CPostOffice(const QString& location, const QString& name, int users, float storageMB, int postOffices)
        : m_nUsers(users)
        , m_fStorageMB(storageMB)
        , m_nPostOffices(postOffices)
        , m_strLocation(location)
        , m_strName(name)
        , m_bRead(1)
    {
    }

    // Post office names match without regard to the case of A to Z.
    static bool IsSameName(const QString& a, const QString& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (Upper(a.at(i).unicode()) != Upper(b.at(i).unicode()))
                return false;
        }
        return true;
    }

    // Storage in MB as the program shows it: "%.1f" with the C library's rounding.
    static QString FormatStorage(float storageMB)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", double(storageMB));
        return QString::fromLatin1(text);
    }

    int m_nUsers = 0;
    float m_fStorageMB = 0.0f;
    int m_nPostOffices = 0;
    QString m_strLocation;
    QString m_strName;
    int m_bRead = 0;

private:
    static char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
};
