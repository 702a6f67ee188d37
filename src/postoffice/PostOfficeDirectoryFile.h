#pragma once

#include "postoffice/PostOfficeLibrary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class QFile;
class QIODevice;

// The directory file of a post office store: UTF-8 text, "#" comments and
// blank lines allowed anywhere, a header of three lines
//     Version: 1
//     Name: <post office name>
//     Password: <record of PostOfficePassword>
// then one line per directory entry: its type code, a tab or blank, and its
// address text.
class PostOfficeDirectoryFile {
public:
    static const QString FileName;
    static constexpr int Version = 1;
    static constexpr qint64 MaxFileSize = qint64(1) << 30;
    static constexpr int MaxAddressBytes = 1023; // what the library's address item holds
    // The longest line read, line feed included; a longer one is malformed.
    static constexpr qsizetype MaxLineBytes = 1099;

    struct Header {
        int version = Version;
        QString name;
        QString password; // the hash record
    };

    enum class Outcome { Ok, Malformed, UnsupportedVersion, End };

    // Opens path for reading only when it is a regular file, so that a FIFO
    // or a device in its place cannot hold the read up; a symbolic link is
    // followed only with followLinks. False, with the reason, otherwise.
    static bool OpenRegular(QFile& file, const QString& path, bool followLinks, QString& error);

    // Reads the header, leaving the device at the first entry; a UTF-8 byte
    // order mark before it is skipped. An unknown version is reported as soon
    // as its line is read.
    static Outcome ReadHeader(QIODevice& file, Header& header);
    // The next entry: Ok, End at the end of the file, or Malformed. The
    // line is read into storage, where entry's address points.
    static Outcome ReadEntry(QIODevice& file, QByteArray& storage, PostOfficeLibrary::Entry& entry);
    // One entry line, its line end and blanks at either end removed, not a
    // comment: Ok or Malformed. The address points into line. Inline: it
    // runs once for every entry of a listing.
    static Outcome ParseEntry(QByteArrayView line, PostOfficeLibrary::Entry& entry)
    {
        const char* p = line.data();
        const qsizetype n = line.size();
        qsizetype digits = 0;
        quint64 type = 0;
        // One comparison a digit: below '0' wraps round to a large value.
        for (unsigned digit = 0; digits < n && (digit = unsigned(static_cast<unsigned char>(p[digits])) - '0') <= 9;
             ++digits) {
            type = type * 10 + digit;
            if (type > 0xffffffffu)
                return Outcome::Malformed;
        }
        // Trimmed, so a separator is always followed by the address.
        if (digits == 0 || digits == n || (p[digits] != '\t' && p[digits] != ' '))
            return Outcome::Malformed;
        const QByteArrayView address = line.sliced(digits + 1);
        if (address.size() > MaxAddressBytes || !(IsPlainAscii(address) || IsValidUtf8Address(address)))
            return Outcome::Malformed;
        entry.type = quint32(type);
        entry.address = address;
        return Outcome::Ok;
    }

    static QByteArray HeaderText(const Header& header);
    static QByteArray EntryLine(quint32 type, const QString& address);

    // Printable ASCII only, as nearly every address is: sixteen bytes a
    // step, the last step overlapping the one before rather than reading past the end.
    static bool IsPlainAscii(QByteArrayView bytes)
    {
        const char* p = bytes.data();
        const qsizetype n = bytes.size();
#ifdef __SSE2__
        if (n >= 16) {
            unsigned found = 0;
            for (qsizetype at = 0; at + 16 <= n; at += 16)
                found |= NotPlainAscii(p + at);
            return (found | NotPlainAscii(p + n - 16)) == 0;
        }
#endif
        unsigned char other = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            other |= static_cast<unsigned char>((c < 0x20) | (c >= 0x7f));
        }
        return other == 0;
    }
    // UTF-8 without control characters, for an address that is not plain ASCII.
    static bool IsValidUtf8Address(QByteArrayView bytes);

    // A post office name: not empty, no blanks or control characters, since
    // it stands as one field of blank-separated address texts.
    static bool IsValidName(const QString& name);
    // An address text that an entry line can hold: not empty, no blanks at
    // either end, no control characters.
    static bool IsValidAddress(const QString& address);

private:
#ifdef __SSE2__
    // Bytes below 0x20 or from 0x7f on, as bits of a 16-byte mask.
    static unsigned NotPlainAscii(const char* p)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Compared as signed bytes, those from 0x80 on are below 0x20 too.
        const __m128i low = _mm_cmpgt_epi8(_mm_set1_epi8(0x20), bytes);
        const __m128i del = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f));
        return unsigned(_mm_movemask_epi8(_mm_or_si128(low, del)));
    }
#endif
};
