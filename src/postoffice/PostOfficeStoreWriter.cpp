/*
 * Builds a new directory file in a QSaveFile, which gathers the bytes in a temporary file and puts
 * it in place of the old one on commit. Create or Open must come first: both write the header, and
 * Open then copies the old body, so that AddEntry can append after it. The methods report failure
 * by returning false, with the text kept for ErrorString.
 */
#include "postoffice/PostOfficeStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PostOfficeStoreWriter::PostOfficeStoreWriter(const QString& location)
    : m_location(location)
{
}

QString PostOfficeStoreWriter::FilePath() const
{
    return QDir(m_location).filePath(PostOfficeDirectoryFile::FileName);
}

bool PostOfficeStoreWriter::Fail(const QString& error)
{
    m_error = error;
    // A cancelled save makes a later commit fail, so a caller that overlooks an error still cannot
    // replace the store.
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool PostOfficeStoreWriter::Write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size())
        return Fail(QStringLiteral("cannot write %1: %2").arg(FilePath(), m_file.errorString()));
    return true;
}

bool PostOfficeStoreWriter::Create(const PostOfficeDirectoryFile::Header& header, bool force)
{
    // The name and the existing store are checked before the directory is made or the output
    // opened, so a refusal leaves the disk as it was.
    if (!PostOfficeDirectoryFile::IsValidName(header.name))
        return Fail(QStringLiteral("the post office name must be one word without blanks: \"%1\"").arg(header.name));
    if (QFileInfo::exists(FilePath()) && !force)
        return Fail(QStringLiteral("%1 already holds a post office store; use --force to replace it").arg(m_location));
    if (!QDir().mkpath(m_location))
        return Fail(QStringLiteral("cannot create the directory %1").arg(m_location));
    m_header = header;
    m_file.setFileName(FilePath());
    if (!m_file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write %1: %2").arg(FilePath(), m_file.errorString()));
    return Write(PostOfficeDirectoryFile::HeaderText(m_header));
}

bool PostOfficeStoreWriter::Open(const QString& newPassword)
{
    // The old file can be read while its successor is written, because QSaveFile writes elsewhere
    // until the commit.
    QFile current(FilePath());
    if (!current.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1 is not a post office store: %2").arg(m_location, current.errorString()));
    switch (PostOfficeDirectoryFile::ReadHeader(current, m_header)) {
    case PostOfficeDirectoryFile::Outcome::Ok: break;
    case PostOfficeDirectoryFile::Outcome::UnsupportedVersion:
        return Fail(QStringLiteral("%1: store version %2 is not supported").arg(FilePath()).arg(m_header.version));
    default: return Fail(QStringLiteral("%1: the header is not well formed").arg(FilePath()));
    }
    // An empty argument keeps the password record just read from the old header.
    if (!newPassword.isEmpty())
        m_header.password = newPassword;
    m_file.setFileName(FilePath());
    if (!m_file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write %1: %2").arg(FilePath(), m_file.errorString()));
    if (!Write(PostOfficeDirectoryFile::HeaderText(m_header)))
        return false;
    // The entries and comments after the header, as they stand.
    bool endsWithNewline = true;
    // The body is copied as bytes in chunks of 64 KiB and not parsed, so lines keep their exact
    // form and memory use does not grow with the store.
    while (!current.atEnd()) {
        const QByteArray chunk = current.read(1 << 16);
        // Nothing read before the end means a read error; without this test the loop would not
        // finish.
        if (chunk.isEmpty())
            return Fail(QStringLiteral("cannot read %1: %2").arg(FilePath(), current.errorString()));
        if (!Write(chunk))
            return false;
        endsWithNewline = chunk.endsWith('\n');
    }
    // A last line without a newline gets one, or the next added entry would run on from it.
    return endsWithNewline || Write("\n");
}

bool PostOfficeStoreWriter::AddEntry(quint32 type, const QString& address)
{
    // A refused address cancels the whole save, including entries added before it.
    if (!PostOfficeDirectoryFile::IsValidAddress(address))
        return Fail(QStringLiteral("not a valid address text: \"%1\"").arg(address));
    return Write(PostOfficeDirectoryFile::EntryLine(type, address));
}

bool PostOfficeStoreWriter::Commit()
{
    if (!m_file.commit())
        return Fail(QStringLiteral("cannot write %1: %2").arg(FilePath(), m_file.errorString()));
    return true;
}
