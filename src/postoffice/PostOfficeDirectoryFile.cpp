#include "postoffice/PostOfficeDirectoryFile.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const QString PostOfficeDirectoryFile::FileName = QStringLiteral("postoffice.tpd");

namespace {

constexpr qint64 LineBytes = PostOfficeDirectoryFile::MaxLineBytes + 1;

enum class Line { Text, End, TooLong };

// The next line that is not blank and not a comment, line end and blanks at
// either end removed; line looks into buffer, which holds LineBytes.
Line NextLine(QIODevice& file, char* buffer, QByteArrayView& line)
{
    for (;;) {
        const qint64 n = file.readLine(buffer, LineBytes);
        if (n <= 0)
            return Line::End;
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

#ifdef __SSE2__
// Bytes below 0x20 or from 0x7f on, as bits of a 16-byte mask.
unsigned NotPlainAscii(const char* p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m128i low = _mm_cmpgt_epi8(_mm_set1_epi8(0x20), bytes);
    const __m128i del = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(low, del)));
}
#endif

// Printable ASCII only, as nearly every address is: sixteen bytes a step, the
// last step overlapping the one before rather than reading past the end.
bool IsPlainAscii(QByteArrayView bytes)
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

// UTF-8 without control characters. A control character is one byte below
// 0x80 in UTF-8, so the bytes tell; only an address that is not all ASCII,
// seldom seen, is decoded to be checked.
bool IsValidAddressText(QByteArrayView bytes)
{
    if (IsPlainAscii(bytes))
        return true;
    for (char c : bytes) {
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
    }
    QString text;
    return DecodeUtf8(bytes, text);
}

// "Key: value" with the key matched without regard to case.
bool HeaderValue(QByteArrayView line, const char* key, QString& value)
{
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
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("it is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    storage.resize(LineBytes);
    QByteArrayView line;
    switch (NextLine(file, storage.data(), line)) {
    case Line::End: return Outcome::End;
    case Line::TooLong: return Outcome::Malformed;
    case Line::Text: break;
    }
    return ParseEntry(line, entry);
}

PostOfficeDirectoryFile::Outcome PostOfficeDirectoryFile::ParseEntry(QByteArrayView line,
                                                                     PostOfficeLibrary::Entry& entry)
{
    qsizetype digits = 0;
    quint64 type = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        type = type * 10 + quint64(line[digits] - '0');
        if (type > 0xffffffffu)
            return Outcome::Malformed;
        ++digits;
    }
    // Trimmed, so a separator is always followed by the address.
    if (digits == 0 || digits == line.size() || (line[digits] != '\t' && line[digits] != ' '))
        return Outcome::Malformed;
    const QByteArrayView address = line.sliced(digits + 1);
    if (address.size() > MaxAddressBytes || !IsValidAddressText(address))
        return Outcome::Malformed;
    entry.type = quint32(type);
    entry.address = address;
    return Outcome::Ok;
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
    for (QChar c : name) {
        if (c.isSpace())
            return false;
    }
    return true;
}

bool PostOfficeDirectoryFile::IsValidAddress(const QString& address)
{
    return !address.isEmpty() && address.toUtf8().size() <= MaxAddressBytes && !HasControlCharacter(address)
        && address.trimmed() == address;
}
