// Feeds arbitrary bytes through the directory file parser of a post office
// store: the header, then every entry line to the end or the first bad one.
// Accepted entries must be what the library's address item can hold, and a
// header must survive being written and read back.
#include "postoffice/PostOfficeDirectoryFile.h"

#include <QBuffer>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    PostOfficeDirectoryFile::Header header;
    if (PostOfficeDirectoryFile::ReadHeader(buffer, header) != PostOfficeDirectoryFile::Outcome::Ok)
        return 0;
    if (!PostOfficeDirectoryFile::IsValidName(header.name) || header.version != PostOfficeDirectoryFile::Version)
        __builtin_trap();

    QByteArray written = PostOfficeDirectoryFile::HeaderText(header);
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    PostOfficeDirectoryFile::Header reread;
    if (PostOfficeDirectoryFile::ReadHeader(again, reread) != PostOfficeDirectoryFile::Outcome::Ok
        || reread.name != header.name || reread.password != header.password)
        __builtin_trap();

    QByteArray line;
    PostOfficeLibrary::Entry entry;
    for (;;) {
        const auto outcome = PostOfficeDirectoryFile::ReadEntry(buffer, line, entry);
        if (outcome != PostOfficeDirectoryFile::Outcome::Ok)
            break;
        if (entry.address.size() > PostOfficeDirectoryFile::MaxAddressBytes)
            __builtin_trap();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(entry.address);
        if (decoder.hasError())
            __builtin_trap();
        for (QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                __builtin_trap();
        }
    }
    return 0;
}
