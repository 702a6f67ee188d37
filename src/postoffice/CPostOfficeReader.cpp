#include "postoffice/CPostOfficeReader.h"

#include "platform/CFieldTokenizer.h"
#include "postoffice/CDirectorySize.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PasswordMemory.h"
#include "postoffice/PostOfficeLibrary.h"

#include <algorithm>

namespace {

constexpr quint32 UserTypes[] = {45, 259};
constexpr quint32 PostOfficeTypes[] = {273, 274};

template <std::size_t N>
bool IsOneOf(quint32 type, const quint32 (&types)[N])
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

}

CPostOfficeReader::CPostOfficeReader(const QString& location, const QString& name, const QString& password)
    : m_strName(name)
    , m_strPassword(password)
    , m_strLocation(location)
{
}

QString CPostOfficeReader::StatusMessage(int status)
{
    static const char* const messages[] = {
        "Success",
        "Require all parameters",
        "Insuffecient Memory",
        "Invalid Password",
        "Can not support version",
        "Error on parsing post office",
        "Can not open post office",
    };
    if (status < 0 || status >= int(std::size(messages)))
        return QString();
    return QString::fromLatin1(messages[status]);
}

int CPostOfficeReader::Read(ParsingProgress& progress)
{
    PostOfficeLibrary& library = ThePostOfficeLibrary();
    quint32 session = 0;
    const PostOfficeLibrary::Result opened = library.VimOpenPostOffice(m_strLocation, m_strName, m_strPassword, session);
    // Checked: the password is not kept for longer than that.
    PasswordMemory::Wipe(m_strPassword);
    if (opened != 0) {
        switch (opened) {
        case PostOfficeLibrary::InsufficientMemory: m_nStatus = InsufficientMemory; break;
        case PostOfficeLibrary::WrongPassword: m_nStatus = InvalidPassword; break;
        case PostOfficeLibrary::UnsupportedVersion: m_nStatus = UnsupportedVersion; break;
        default: m_nStatus = CannotOpen; break;
        }
        return 1;
    }

    progress.Show();
    progress.SetStatusText(QStringLiteral("Opening Session to Post Office"));
    const auto fail = [&] {
        m_nStatus = ParsingFailed;
        progress.Close();
        library.VimClosePostOffice(session);
        return 1;
    };

    quint32 directory = 0;
    if (library.VimOpenDirectory(session, QString(), directory) != 0)
        return fail();

    progress.SetStatusText(QStringLiteral("Parsing Directory Info"));
    int position = 0;
    quint64 listing = 0;
    PostOfficeLibrary::EntryRefs refs {};
    quint16 count = PostOfficeLibrary::ListBatch;
    PostOfficeLibrary::Entry entry;
    do {
        count = PostOfficeLibrary::ListBatch;
        if (library.VimListEntries(directory, listing, refs, count) != 0)
            return fail();
        count = std::min<quint16>(count, PostOfficeLibrary::ListBatch);
        for (int i = 0; i < count; ++i) {
            // An entry that cannot be read is skipped rather than taken from
            // what the previous one left behind.
            if (library.VimReadEntry(directory, refs[i], entry) == 0) {
                if (IsOneOf(entry.type, UserTypes))
                    ++m_nUsers;
                else if (IsOneOf(entry.type, PostOfficeTypes))
                    ExaminePostOfficeEntry(QString::fromUtf8(entry.address));
            }
            position = std::min(position + 10, 95);
            progress.SetProgress(position);
        }
        if (progress.Stopped())
            return fail();
    } while (count == PostOfficeLibrary::ListBatch);

    library.VimClosePostOffice(session);

    progress.SetStatusText(QStringLiteral("Collecting Message Information"));
    const CDirectorySize size(m_strLocation);
    progress.SetProgress(100);
    progress.SetStatusText(QStringLiteral("Finished"));
    progress.Close();

    m_fStorageMB = float(double(size.m_nTotalBytes) / 1048576.0);
    m_nStatus = Success;
    return 0;
}

// The first field of the address names a post office and the third its
// location; a third field that is this post office's own name counts the
// entry for it.
void CPostOfficeReader::ExaminePostOfficeEntry(const QString& address)
{
    CFieldTokenizer tokenizer(address, QStringLiteral(" "));
    if (!tokenizer.HasMoreFields())
        return;
    const QString name = tokenizer.GetNextField();
    if (!tokenizer.HasMoreFields())
        return;
    tokenizer.GetNextField();
    if (!tokenizer.HasMoreFields())
        return;
    const QString location = tokenizer.GetNextField();
    if (CPostOffice::IsSameName(location, m_strName))
        ++m_nPostOffices;
    else
        m_discovered.push_back(std::make_unique<CPostOffice>(name, location));
}
