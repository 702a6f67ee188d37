#include "settings/CPrivateProfile.h"

#include "settings/SettingsFile.h"

#include <QByteArrayList>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <time.h>

namespace {

// Windows editors begin a UTF-8 file with this mark; it is no part of the first line.
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QByteArray WithoutByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes;
}

// The line without its line ending and surrounding blanks.
QByteArray Content(const QByteArray& line)
{
    return line.trimmed();
}

std::optional<QString> SectionName(const QByteArray& line)
{
    const QByteArray text = Content(line);
    const qsizetype close = text.indexOf(']');
    if (!text.startsWith('[') || close < 0)
        return std::nullopt;
    return QString::fromUtf8(text.mid(1, close - 1).trimmed());
}

// The position of the "=" of a key line, or -1 for comments and lines without one.
qsizetype EqualsOf(const QByteArray& line)
{
    const QByteArray text = Content(line);
    if (text.startsWith(';') || text.startsWith('#') || text.startsWith('['))
        return -1;
    return line.indexOf('=');
}

bool Same(const QString& a, const QByteArray& b)
{
    return a.compare(QString::fromUtf8(b.trimmed()), Qt::CaseInsensitive) == 0;
}

// The lines of the file, each without its "\n"; a CR before it stays part of the line.
// A byte order mark is kept apart and written back as it was.
class ProfileText {
public:
    explicit ProfileText(const QByteArray& bytes)
        : m_byteOrderMark(bytes.startsWith(ByteOrderMark))
        , m_lines(WithoutByteOrderMark(bytes).split('\n'))
    {
        if (m_lines.size() > 1 && m_lines.back().isEmpty())
            m_lines.removeLast(); // the file's closing line feed
        else if (m_lines.size() == 1 && m_lines.front().isEmpty())
            m_lines.clear();
    }

    // The line of the key inside a section of that name, or -1.
    qsizetype FindKey(const QString& section, const QString& key) const
    {
        bool inSection = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QByteArray& line = m_lines.at(i);
            if (const std::optional<QString> name = SectionName(line)) {
                inSection = name->compare(section, Qt::CaseInsensitive) == 0;
                continue;
            }
            const qsizetype equals = EqualsOf(line);
            if (inSection && equals >= 0 && Same(key, line.left(equals)))
                return i;
        }
        return -1;
    }

    QString Value(qsizetype line) const
    {
        QByteArray value = m_lines.at(line).mid(EqualsOf(m_lines.at(line)) + 1);
        if (value.endsWith('\r'))
            value.chop(1);
        return QString::fromUtf8(value);
    }

    void Set(const QString& section, const QString& key, const QString& value)
    {
        const qsizetype existing = FindKey(section, key);
        if (existing >= 0) {
            QByteArray& line = m_lines[existing];
            const bool crlf = line.endsWith('\r');
            line = line.left(EqualsOf(line) + 1) + value.toUtf8() + (crlf ? "\r" : "");
            return;
        }
        const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
        // After the last non-blank line of the first section of that name.
        qsizetype insertAt = -1;
        bool inSection = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (const std::optional<QString> name = SectionName(m_lines.at(i))) {
                if (insertAt >= 0)
                    break;
                inSection = name->compare(section, Qt::CaseInsensitive) == 0;
                if (inSection)
                    insertAt = i + 1;
            } else if (inSection && !Content(m_lines.at(i)).isEmpty()) {
                insertAt = i + 1;
            }
        }
        if (insertAt >= 0) {
            m_lines.insert(insertAt, entry);
            return;
        }
        if (!m_lines.isEmpty() && !Content(m_lines.back()).isEmpty())
            m_lines.append(QByteArray());
        m_lines.append('[' + section.toUtf8() + ']');
        m_lines.append(entry);
    }

    QByteArray Bytes() const
    {
        return (m_byteOrderMark ? ByteOrderMark : QByteArray())
            + (m_lines.isEmpty() ? QByteArray() : m_lines.join('\n') + '\n');
    }

private:
    bool m_byteOrderMark;
    QByteArrayList m_lines;
};

// What tells one state of a file from another: a write by anyone changes the
// change time, a replacement the inode as well.
struct Fingerprint {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const Fingerprint& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Fingerprint> FingerprintOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Fingerprint {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// File times come from a coarse clock: a file changed within the last second
// may change again without its fingerprint changing, so it is not cached.
bool Settled(const Fingerprint& fingerprint)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - fingerprint.changed.tv_sec > 1;
}

struct CachedText {
    Fingerprint fingerprint;
    ProfileText text;
};

// The profile is read by many calls in a row; a file whose fingerprint has
// not changed since it was parsed is not read again.
QHash<QString, CachedText> g_cache;

std::optional<ProfileText> Load(const QString& path)
{
    const std::optional<Fingerprint> fingerprint = FingerprintOf(path);
    if (fingerprint) {
        const auto cached = g_cache.constFind(path);
        if (cached != g_cache.cend() && cached->fingerprint == *fingerprint)
            return cached->text;
    }
    QByteArray bytes;
    const SettingsFile::ReadResult result = SettingsFile::Read(path, bytes);
    if (result != SettingsFile::ReadResult::Ok && result != SettingsFile::ReadResult::Missing)
        return std::nullopt;
    ProfileText text(bytes);
    // Taken before the read, the fingerprint can only be older than the text: a change meanwhile reads again.
    if (result == SettingsFile::ReadResult::Ok && fingerprint && Settled(*fingerprint))
        g_cache.insert(path, {*fingerprint, text});
    return text;
}

void Forget(const QString& path)
{
    g_cache.remove(path);
}

// Text that would end its line early or change what the line means.
bool BreaksTheLine(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QChar(0));
}

}

CPrivateProfile::CPrivateProfile(QString path)
    : m_path(std::move(path))
{
}

QString CPrivateProfile::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tessaline-sizer/tessaline-sizer.ini");
}

QString CPrivateProfile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<ProfileText> text = Load(m_path);
    const qsizetype line = text ? text->FindKey(section, key) : -1;
    return line >= 0 ? text->Value(line) : defaultValue;
}

bool CPrivateProfile::HasKey(const QString& section, const QString& key) const
{
    const std::optional<ProfileText> text = Load(m_path);
    return text && text->FindKey(section, key) >= 0;
}

bool CPrivateProfile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return WriteStrings({{section, key, value}});
}

bool CPrivateProfile::WriteStrings(const QList<Entry>& entries, QString* writeProblem)
{
    for (const Entry& entry : entries) {
        if (BreaksTheLine(entry.value) || BreaksTheLine(entry.key) || BreaksTheLine(entry.section)
            || entry.key.contains(QLatin1Char('=')) || entry.section.contains(QLatin1Char(']')))
            return false;
    }
    // A profile that exists but cannot be read whole is left alone rather than replaced.
    std::optional<ProfileText> text = Load(m_path);
    if (!text)
        return false;
    for (const Entry& entry : entries)
        text->Set(entry.section, entry.key, entry.value);
    Forget(m_path);
    return SettingsFile::Replace(m_path, text->Bytes(), writeProblem);
}

QString CPrivateProfile::Problem() const
{
    QByteArray bytes;
    return SettingsFile::Problem(m_path, SettingsFile::Read(m_path, bytes));
}

std::optional<QList<CPrivateProfile::Line>> CPrivateProfile::Lines() const
{
    QByteArray bytes;
    if (SettingsFile::Read(m_path, bytes) != SettingsFile::ReadResult::Ok)
        return std::nullopt;
    QList<Line> lines;
    QString section;
    const QByteArrayList texts = WithoutByteOrderMark(bytes).split('\n');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray& text = texts.at(i);
        const QByteArray content = Content(text);
        if (content.isEmpty() || content.startsWith(';') || content.startsWith('#'))
            continue;
        Line line;
        line.number = int(i + 1);
        if (const std::optional<QString> name = SectionName(text)) {
            section = *name;
            line.kind = Line::Kind::Section;
            line.section = section;
            lines.append(line);
            continue;
        }
        line.section = section;
        const qsizetype equals = EqualsOf(text);
        if (equals < 0 || Content(text.left(equals)).isEmpty()) {
            line.kind = Line::Kind::Stray;
            line.key = QString::fromUtf8(content);
        } else {
            line.key = QString::fromUtf8(Content(text.left(equals)));
            line.value = QString::fromUtf8(Content(text.mid(equals + 1)));
        }
        lines.append(line);
    }
    return lines;
}
