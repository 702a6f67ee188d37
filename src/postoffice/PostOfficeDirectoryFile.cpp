/*
 * Reads, checks and writes the text form of a post office directory. The path for reading is
 * OpenRegular, then ReadHeader for the three header lines, then ReadEntry until it returns End.
 * Both readers take their lines from NextLine, which skips blank and comment lines, and ReadEntry
 * leaves the splitting of a line to the inline ParseEntry. HeaderText and EntryLine produce the
 * lines that these readers take back.
 */
#include "postoffice/PostOfficeDirectoryFile.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const QString PostOfficeDirectoryFile::FileName = QStringLiteral("postoffice.tpd");

namespace {

// One more than the longest line, because QIODevice::readLine keeps the last byte for a
// terminating zero: given 1100 it returns at most 1099 bytes.
constexpr qint64 LineBytes = PostOfficeDirectoryFile::MaxLineBytes + 1;

enum class Line { Text, End, TooLong };

// The next line that is not blank and not a comment, line end and blanks at
// either end removed; line looks into buffer, which holds LineBytes.
Line NextLine(QIODevice& file, char* buffer, QByteArrayView& line)
{
    for (;;) {
        const qint64 n = file.readLine(buffer, LineBytes);
        // Zero and the -1 of a read error both count as the end; a blank line still gives 1, its
        // line feed.
        if (n <= 0)
            return Line::End;
        // Without a line feed, 1099 bytes mean that the buffer was full before the line ended,
        // unless the file stops right there.
        qint64 length = n;
        if (buffer[length - 1] == '\n')
            --length;
        else if (n == LineBytes - 1 && !file.atEnd())
            return Line::TooLong;
        line = QByteArrayView(buffer, length).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            return Line::Text;
    }
}

bool DecodeUtf8(QByteArrayView bytes, QString& text)
{
    // Stateless makes a sequence cut off at the end an error rather than something kept for a next
    // call. The text is assigned even when the result is false.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool IsControl(char16_t c)
{
    return c < 0x20 || c == 0x7f;
}

bool HasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (IsControl(c.unicode()))
            return true;
    }
    return false;
}

// "Key: value" with the key matched without regard to case.
bool HeaderValue(QByteArrayView line, const char* key, QString& value)
{
    // The first colon splits the line, so a value may hold more of them: "Name: a:b" gives "a:b".
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.first(colon).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    return DecodeUtf8(line.sliced(colon + 1).trimmed(), value);
}

}

bool PostOfficeDirectoryFile::OpenRegular(QFile& file, const QString& path, bool followLinks, QString& error)
{
    // Without a writer a FIFO would block the open itself; O_NONBLOCK lets
    // it return so that the check below refuses it.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        error = !followLinks && errno == ELOOP ? QStringLiteral("it is a symbolic link, not a regular file")
                                               : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Asked of the open descriptor and not of the path, so the file judged here is the one read
    // later.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("it is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Once open succeeds the QFile owns the descriptor and closes it; until then each failure has
    // to close it by hand.
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

PostOfficeDirectoryFile::Outcome PostOfficeDirectoryFile::ReadHeader(QIODevice& file, Header& header)
{
    if (file.peek(3) == "\xEF\xBB\xBF")
        file.skip(3);
    // One buffer serves all three lines, since each value is decoded into a QString before the
    // next line overwrites it.
    char buffer[LineBytes];
    QByteArrayView line;
    QString value;
    if (NextLine(file, buffer, line) != Line::Text || !HeaderValue(line, "Version", value))
        return Outcome::Malformed;
    bool ok = false;
    header.version = value.toInt(&ok);
    if (!ok)
        return Outcome::Malformed;
    if (header.version != Version)
        return Outcome::UnsupportedVersion;
    // The order of the lines is fixed: a Password line standing here is malformed, as is the end
    // of the file.
    if (NextLine(file, buffer, line) != Line::Text || !HeaderValue(line, "Name", header.name) || !IsValidName(header.name))
        return Outcome::Malformed;
    if (NextLine(file, buffer, line) != Line::Text || !HeaderValue(line, "Password", header.password)
        || header.password.isEmpty())
        return Outcome::Malformed;
    return Outcome::Ok;
}

PostOfficeDirectoryFile::Outcome PostOfficeDirectoryFile::ReadEntry(QIODevice& file, QByteArray& storage,
                                                                    PostOfficeLibrary::Entry& entry)
{
    // The entry's address will point into storage, so a further call with the same storage
    // overwrites it.
    storage.resize(LineBytes);
    QByteArrayView line;
    switch (NextLine(file, storage.data(), line)) {
    case Line::End: return Outcome::End;
    case Line::TooLong: return Outcome::Malformed;
    case Line::Text: break;
    }
    return ParseEntry(line, entry);
}

// A control character is one byte below 0x80 in UTF-8, so the bytes tell.
bool PostOfficeDirectoryFile::IsValidUtf8Address(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
    }
    QString text;
    return DecodeUtf8(bytes, text);
}

QByteArray PostOfficeDirectoryFile::HeaderText(const Header& header)
{
    return "# Post office directory: a header, then one entry per line (type code, tab, address text).\n"
           "Version: " + QByteArray::number(header.version) + "\nName: " + header.name.toUtf8()
        + "\nPassword: " + header.password.toUtf8() + '\n';
}

QByteArray PostOfficeDirectoryFile::EntryLine(quint32 type, const QString& address)
{
    return QByteArray::number(type) + '\t' + address.toUtf8() + '\n';
}

bool PostOfficeDirectoryFile::IsValidName(const QString& name)
{
    if (name.isEmpty() || name.toUtf8().size() > MaxAddressBytes || HasControlCharacter(name))
        return false;
    // Tabs are already refused as control characters; isSpace adds the Unicode blanks, such as
    // U+00A0.
    for (QChar c : name) {
        if (c.isSpace())
            return false;
    }
    return true;
}

bool PostOfficeDirectoryFile::IsValidAddress(const QString& address)
{
    // The limit counts UTF-8 bytes: 600 characters of two bytes each make 1200 and are refused.
    // With ten digits, a tab and a line feed, the longest address gives a line of 1035 bytes,
    // within MaxLineBytes. A blank at the end would be lost when NextLine trims.
    return !address.isEmpty() && address.toUtf8().size() <= MaxAddressBytes && !HasControlCharacter(address)
        && address.trimmed() == address;
}
