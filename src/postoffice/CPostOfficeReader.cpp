#include "postoffice/CPostOfficeReader.h"

#include "platform/StringToInt.h"
#include "postoffice/CDirectorySize.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PasswordMemory.h"
#include "postoffice/PostOfficeLibrary.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr quint32 UserTypes[] = {45, 259};
constexpr quint32 PostOfficeTypes[] = {273, 274};
constexpr int LookBatches = 16;

// The next field up to a blank, the blanks after it skipped; false for the
// last field. On plain bytes: the general view search costs more than the
// few bytes of a field.
bool NextField(QByteArrayView& rest, QByteArrayView& field)
{
    const char* start = rest.data();
    const char* end = start + rest.size();
    const auto* blank =
        rest.isEmpty() ? nullptr : static_cast<const char*>(std::memchr(start, ' ', size_t(rest.size())));
    if (!blank) {
        field = rest;
        return false;
    }
    field = QByteArrayView(start, blank - start);
    const char* next = blank + 1;
    while (next < end && IsCSpace(static_cast<unsigned char>(*next)))
        ++next;
    rest = QByteArrayView(next, end - next);
    return true;
}

// As CPostOffice::IsSameName, on UTF-8: only A to Z and a to z fold.
bool IsSameName(QByteArrayView a, QByteArrayView b)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return upper(x) == upper(y); });
}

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
    // Indexed by Status, so the order has to follow that enum: status 3 gives "Invalid Password".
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
    // The bar moves on by ten an entry up to 95, then stands. The window is
    // told of each move, and after them once every LookBatches batches, so
    // that it can run the program's events now and then; asking it costs a
    // clock reading, too much for every batch.
    int position = 0;
    int batchesAt95 = 0;
    const QByteArray ownName = m_strName.toUtf8();
    quint64 listing = 0;
    PostOfficeLibrary::Entries entries;
    quint16 count = PostOfficeLibrary::ListBatch;
    do {
        count = PostOfficeLibrary::ListBatch;
        if (library.VimListEntries(directory, listing, entries, count) != 0)
            return fail();
        count = std::min<quint16>(count, PostOfficeLibrary::ListBatch);
        // Counted in a local: through the member, each entry would wait for
        // the count of the one before to be stored.
        const int listed = count;
        int users = 0;
        for (int i = 0; i < listed; ++i) {
            if (IsOneOf(entries[i].type, UserTypes))
                ++users;
            else if (IsOneOf(entries[i].type, PostOfficeTypes))
                ExaminePostOfficeEntry(entries[i].address, ownName);
        }
        m_nUsers += users;
        if (count > 0 && position == 95 && ++batchesAt95 % LookBatches == 0)
            progress.SetProgress(position);
        for (int i = 0; i < count && position < 95; ++i) {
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
// entry for it. Fields as CFieldTokenizer hands them out at " ".
void CPostOfficeReader::ExaminePostOfficeEntry(QByteArrayView address, QByteArrayView ownName)
{
    QByteArrayView rest = address;
    QByteArrayView name, second, location;
    if (!NextField(rest, name) || !NextField(rest, second))
        return;
    NextField(rest, location);
    if (IsSameName(location, ownName))
        ++m_nPostOffices;
    else
        m_discovered.push_back(std::make_unique<CPostOffice>(QString::fromUtf8(name), QString::fromUtf8(location)));
}
