#pragma once

#include "postoffice/PostOfficeLibrary.h"

#include <QByteArray>
#include <QString>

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
    // comment: Ok or Malformed. The address points into line.
    static Outcome ParseEntry(QByteArrayView line, PostOfficeLibrary::Entry& entry);

    static QByteArray HeaderText(const Header& header);
    static QByteArray EntryLine(quint32 type, const QString& address);

    // A post office name: not empty, no blanks or control characters, since
    // it stands as one field of blank-separated address texts.
    static bool IsValidName(const QString& name);
    // An address text that an entry line can hold: not empty, no blanks at
    // either end, no control characters.
    static bool IsValidAddress(const QString& address);
};
