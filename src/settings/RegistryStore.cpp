/*
 * Keeps registry keys in a map sorted by folded path and converts them to and from the text of
 * registry export files. Load reads the bytes, Parse decodes them, and ParseLines hands bracket
 * lines to ParseKeyLine and the others to ParseValueLine; Save writes what Serialize makes of the
 * map. A key can exist without an entry of its own, merely because a descendant has one, and the
 * methods that change the map take care not to lose such keys. Subtree walks rely on the sorted
 * order, in which paths with a common prefix stand together.
 */
#include "settings/RegistryStore.h"

#include "settings/SettingsFile.h"

#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

#include <array>

namespace {

const QString Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString OldHeader = QStringLiteral("REGEDIT4");

const std::array<QString, 5> RootKeys = {
    QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_LOCAL_MACHINE"),
    QStringLiteral("HKEY_USERS"), QStringLiteral("HKEY_CURRENT_CONFIG"),
};

// Tells only that the path has a single part, not that the part is a known root; RootKeyName
// decides that.
bool IsRoot(const QString& path)
{
    return !path.contains(QLatin1Char('\\'));
}

// Meant for paths below a root. Without a backslash, left(-1) returns the whole path, so callers
// test IsRoot first.
QString Parent(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('\\')));
}

// The canonical form of a key path read from a file: a known root, then names that are not empty.
QString CanonicalPath(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('\\'));
    // An unknown root becomes empty here and is refused by the loop below, together with empty
    // names. A root in another case is respelled: hkey_users\A becomes HKEY_USERS\A.
    parts[0] = RegistryStore::RootKeyName(parts[0]);
    for (const QString& part : parts) {
        if (part.isEmpty())
            return {};
    }
    return parts.join(QLatin1Char('\\'));
}

// Reads a double-quoted text starting at pos; pos ends after the closing quote.
bool ReadQuoted(const QString& line, qsizetype& pos, QString& text)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            if (++pos >= line.size())
                return false;
            const QChar escaped = line.at(pos);
            // Only the two escapes that Quoted writes are understood; a backslash before anything
            // else makes the text invalid.
            if (escaped != QLatin1Char('\\') && escaped != QLatin1Char('"'))
                return false;
            text += escaped;
        } else {
            text += c;
        }
    }
    return false;
}

// The inverse of ReadQuoted. Backslashes are doubled first; done second, that step would also
// double the ones put before quotes.
QString Quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void SkipBlanks(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t')))
        ++pos;
}

// Callers pass at most 8 digits, so the number fits 32 bits, or 2 digits, so it fits one byte.
bool ParseHexNumber(QStringView text, int maxDigits, quint32& number)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    bool ok = false;
    number = text.toUInt(&ok, 16);
    // toUInt also takes a sign or "0x"; only bare digits are hex data.
    for (QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return ok;
}

bool ParseHexBytes(const QString& text, QByteArray& bytes)
{
    bytes.clear();
    // Nothing after the colon is a valid value without data.
    if (text.trimmed().isEmpty())
        return true;
    const QStringList items = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = items.at(i).trimmed();
        // "01,02," splits into 01, 02 and an empty last item, which is dropped. An empty item
        // elsewhere, as in "01,,02", or a lone comma is an error.
        if (item.isEmpty() && i == items.size() - 1 && i > 0)
            break; // a trailing comma
        quint32 byte = 0;
        if (!ParseHexNumber(item, 2, byte))
            return false;
        bytes.append(char(byte));
    }
    return true;
}

// Text data that a quoted string keeps exactly: UTF-8 with one closing NUL and no control characters.
bool IsPlainText(const QByteArray& data)
{
    // ParseValueLine appends a NUL to each quoted text, so data without one would come back longer
    // than it was; such data is written as hex.
    if (data.isEmpty() || data.back() != '\0')
        return false;
    const QByteArray text = data.chopped(1);
    if (!QUtf8StringView(text).isValidUtf8())
        return false;
    for (char c : text) {
        if (uchar(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

QString HexBytes(const QByteArray& data)
{
    QString text;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Breaks the line before bytes 25, 50 and so on with a comma, a backslash and an indented
        // new line, the continuation that ParseValueLine joins again.
        if (i > 0)
            text += i % 25 == 0 ? QStringLiteral(",\\\n  ") : QStringLiteral(",");
        text += QStringLiteral("%1").arg(uchar(data.at(i)), 2, 16, QLatin1Char('0'));
    }
    return text;
}

// Picks the most readable form that gives the same type and bytes when read back. The bytes 01 00
// 00 00 of a REG_DWORD become dword:00000001; a REG_DWORD of another length, or a REG_SZ that is
// not plain text, falls through to the last form, which carries the type number in hex.
QString ValueText(const RegistryValue& value)
{
    if (value.type == REG_SZ && IsPlainText(value.data))
        return Quoted(QString::fromUtf8(value.data.chopped(1)));
    if (value.type == REG_DWORD && value.data.size() == 4)
        return QStringLiteral("dword:%1").arg(qFromLittleEndian<quint32>(value.data.constData()), 8, 16,
                                              QLatin1Char('0'));
    if (value.type == REG_BINARY)
        return QStringLiteral("hex:") + HexBytes(value.data);
    return QStringLiteral("hex(%1):").arg(value.type, 0, 16) + HexBytes(value.data);
}

}

QString RegistryStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tessaline-sizer/registry.reg");
}

QString RegistryStore::RootKeyName(const QString& name)
{
    for (const QString& root : RootKeys) {
        if (name.compare(root, Qt::CaseInsensitive) == 0)
            return root;
    }
    return {};
}

qint32 RegistryStore::Load(const QString& path)
{
    m_keys.clear();
    QByteArray bytes;
    const SettingsFile::ReadResult read = SettingsFile::Read(path, bytes);
    // A missing file is an empty store, so a first run needs no setup. Callers that require the
    // file test for it themselves.
    if (read == SettingsFile::ReadResult::Missing)
        return ERROR_SUCCESS;
    if (read != SettingsFile::ReadResult::Ok) {
        qWarning("%s", qPrintable(SettingsFile::Problem(path, read)));
        return ERROR_REGISTRY_IO_FAILED;
    }
    const qint32 result = Parse(bytes);
    if (result != ERROR_SUCCESS)
        qWarning("%s: not in the registry export format; line %d is not understood", qPrintable(path),
                 m_failedLine);
    return result;
}

// Writes the file anew from the map, so comments and layout of the file that was read are not
// carried over.
qint32 RegistryStore::Save(const QString& path) const
{
    return SettingsFile::Replace(path, Serialize()) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

qint32 RegistryStore::Parse(const QByteArray& bytes)
{
    // Exports are UTF-16 with a byte order mark; files written by hand are usually UTF-8.
    QString text;
    if (bytes.startsWith("\xff\xfe"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xfe\xff"))
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xef\xbb\xbf"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = QString::fromUtf8(bytes);

    // Broken UTF-16 pairs become replacement characters now, as they would when written, so a
    // key read twice is the same key.
    text = QString::fromUtf8(text.toUtf8());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    m_keys.clear();
    const qint32 result = ParseLines(lines);
    // A file that fails halfway leaves an empty store, not the keys read before the bad line.
    if (result != ERROR_SUCCESS)
        m_keys.clear();
    return result;
}

qint32 RegistryStore::ParseLines(const QStringList& lines)
{
    QString current; // empty after a deleted key
    bool seenContent = false;
    bool seenKey = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Set before the line is parsed, because ParseValueLine moves i over continuation lines;
        // an error in long hex data is thus reported at the value's first line.
        m_failedLine = int(i + 1);
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The header is optional and recognised only as the first line with content; further down,
        // the same text is an error.
        if (!seenContent) {
            seenContent = true;
            if (line == Header || line == OldHeader)
                continue;
        }
        qint32 result = ERROR_SUCCESS;
        if (line.startsWith(QLatin1Char('['))) {
            seenKey = true;
            result = ParseKeyLine(line, current);
        } else {
            // seenKey is needed beside current, which is also empty after a deleted key: values
            // there are passed over, while values before the first key are an error.
            result = seenKey ? ParseValueLine(lines, i, current) : ERROR_BADDB;
        }
        if (result != ERROR_SUCCESS)
            return result;
    }
    m_failedLine = 0;
    return ERROR_SUCCESS;
}

qint32 RegistryStore::ParseKeyLine(const QString& line, QString& current)
{
    if (!line.endsWith(QLatin1Char(']')))
        return ERROR_BADDB;
    QString inner = line.mid(1, line.size() - 2);
    // A line such as [-HKEY_USERS\A] removes what the file has given for that key so far. A root
    // cannot be removed this way.
    const bool deleting = inner.startsWith(QLatin1Char('-'));
    if (deleting)
        inner.remove(0, 1);
    const QString path = CanonicalPath(inner);
    if (path.isEmpty() || (deleting && IsRoot(path)))
        return ERROR_BADDB;
    if (deleting) {
        RemoveTree(path);
        current.clear();
    } else {
        NameKey(path);
        current = path;
    }
    return ERROR_SUCCESS;
}

qint32 RegistryStore::ParseValueLine(const QStringList& lines, qsizetype& i, const QString& current)
{
    // Reads the value that starts at line i and leaves i on the last line it used, so the loop in
    // ParseLines goes on behind it. A leading @ stands for the value with the empty name.
    const QString line = lines.at(i).trimmed();
    RegistryValue value;
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!ReadQuoted(line, pos, value.name))
        return ERROR_BADDB;
    SkipBlanks(line, pos);
    if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
        return ERROR_BADDB;
    ++pos;
    SkipBlanks(line, pos);
    const QString data = line.mid(pos);

    // A bare minus sign removes the value; it is no error if the key is not there.
    if (data == QLatin1String("-")) {
        if (Key* key = current.isEmpty() ? nullptr : FindKey(current))
            key->values.Remove(value.name);
        return ERROR_SUCCESS;
    }
    if (data.startsWith(QLatin1Char('"'))) {
        QString text;
        qsizetype end = 0;
        // Nothing may follow the closing quote, not even a comment.
        if (!ReadQuoted(data, end, text) || end != data.size())
            return ERROR_BADDB;
        value.type = REG_SZ;
        value.data = text.toUtf8();
        // The data of a REG_SZ includes its closing NUL, which the quoted form leaves out.
        value.data.append('\0');
    } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        quint32 number = 0;
        if (!ParseHexNumber(QStringView(data).mid(6), 8, number))
            return ERROR_BADDB;
        value.type = REG_DWORD;
        value.data.resize(4);
        // The bytes are stored little-endian whatever the machine, matching ValueText:
        // dword:00000001 becomes 01 00 00 00.
        qToLittleEndian(number, value.data.data());
    } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = data.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return ERROR_BADDB;
        // The text between "hex" and the colon gives the type: none means REG_BINARY, "(b)" means
        // type 11. Parentheses with nothing between them are refused.
        const QStringView kind = QStringView(data).mid(3, colon - 3);
        if (kind.isEmpty()) {
            value.type = REG_BINARY;
        } else if (kind.size() < 3 || !kind.startsWith(QLatin1Char('(')) || !kind.endsWith(QLatin1Char(')'))
                   || !ParseHexNumber(kind.mid(1, kind.size() - 2), 8, value.type)) {
            return ERROR_BADDB;
        }
        // Long hex data goes on over lines that end with a backslash.
        QString hex = data.mid(colon + 1);
        // "01,\" followed by "  02" becomes "01,02". Each added line is trimmed, so its own
        // closing backslash is found even with blanks behind it; a backslash on the last line of
        // the file is an error.
        while (hex.endsWith(QLatin1Char('\\'))) {
            hex.chop(1);
            if (++i >= lines.size())
                return ERROR_BADDB;
            hex += lines.at(i).trimmed();
        }
        if (!ParseHexBytes(hex, value.data))
            return ERROR_BADDB;
    } else {
        return ERROR_BADDB;
    }
    // Values after a deleted key are passed over, as an import does.
    if (!current.isEmpty())
        SetValue(current, value);
    return ERROR_SUCCESS;
}

QByteArray RegistryStore::Serialize() const
{
    QString text = Header + QLatin1String("\n\n");
    for (const Key& key : m_keys) {
        // A known root exists without an entry, so an empty one need not be written.
        if (IsRoot(key.path) && key.values.IsEmpty())
            continue;
        text += QLatin1Char('[') + key.path + QLatin1String("]\n");
        for (const RegistryValue& value : key.values.List()) {
            text += value.name.isEmpty() ? QStringLiteral("@") : Quoted(value.name);
            text += QLatin1Char('=') + ValueText(value) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

RegistryStore::Key* RegistryStore::FindKey(const QString& path)
{
    const auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &*it;
}

const RegistryStore::Key* RegistryStore::FindKey(const QString& path) const
{
    const auto it = m_keys.constFind(Fold(path));
    return it == m_keys.cend() ? nullptr : &*it;
}

bool RegistryStore::HasSubkeys(const QString& path) const
{
    const QString prefix = Fold(path) + QLatin1Char('\\');
    // Descendants stand together in the sorted map, so the first entry not below the prefix shows
    // whether there are any. The closing backslash keeps AB from passing as a subkey of A.
    const auto it = m_keys.lowerBound(prefix);
    return it != m_keys.cend() && it.key().startsWith(prefix);
}

bool RegistryStore::HasKey(const QString& path) const
{
    if (IsRoot(path))
        return !RootKeyName(path).isEmpty();
    // An entry for HKEY_USERS\A\B alone makes HKEY_USERS\A exist too.
    return FindKey(path) != nullptr || HasSubkeys(path);
}

// Gives the key an entry of its own, even if it existed only through descendants. An existing
// entry keeps its values and its spelling; parents are not added.
RegistryStore::Key& RegistryStore::KeepKey(const QString& path)
{
    if (Key* key = FindKey(path))
        return *key;
    return *m_keys.insert(Fold(path), Key{path, {}, false});
}

// Keeps the parent of a removed key in existence. If HKEY_USERS\A existed only through
// HKEY_USERS\A\B, removing B would take A along, so A gets an entry. It must run after the
// removal, or HasSubkeys would still find the removed key.
void RegistryStore::KeepParent(const QString& path)
{
    if (IsRoot(path))
        return;
    const QString parent = Parent(path);
    if (!IsRoot(parent) && !FindKey(parent) && !HasSubkeys(parent))
        KeepKey(parent);
}

bool RegistryStore::CreateKey(const QString& path)
{
    // A key that is only implied counts as existing and gets no entry here, which is why SetValue
    // and ReplaceTree call KeepKey afterwards.
    if (HasKey(path))
        return false;
    // Adds missing parents first; the recursion ends at the latest at the root.
    if (!IsRoot(path))
        CreateKey(Parent(path));
    m_keys.insert(Fold(path), Key{path, {}});
    return true;
}

// Marks a key that has a bracket line of its own in the file. ReplaceTree looks for its source
// root among these, so a parent that KeepParent added for a removal line is not taken for it.
void RegistryStore::NameKey(const QString& path)
{
    KeepKey(path).named = true;
}

qint32 RegistryStore::DeleteKey(const QString& path)
{
    if (IsRoot(path) || !HasKey(path))
        return ERROR_FILE_NOT_FOUND;
    // Subkeys are not removed along with the key; RemoveTree does that.
    if (HasSubkeys(path))
        return ERROR_ACCESS_DENIED;
    m_keys.remove(Fold(path));
    KeepParent(path);
    return ERROR_SUCCESS;
}

void RegistryStore::RemoveTree(const QString& path)
{
    const QString folded = Fold(path);
    // Removed separately because the key need not stand next to its descendants: A-1 sorts between
    // A and A\B, since the hyphen comes before the backslash.
    m_keys.remove(folded);
    const QString prefix = folded + QLatin1Char('\\');
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix);)
        it = m_keys.erase(it);
    KeepParent(path);
}

RegistryStore RegistryStore::Subtree(const QString& path, const QString& newRoot) const
{
    RegistryStore tree;
    const Key* root = FindKey(path);
    // The root gets an entry even if it was only implied, so a saved file names the key it was
    // made from.
    tree.m_keys.insert(Fold(newRoot), Key{newRoot, root ? root->values : RegistryValueList(), true});
    const QString prefix = Fold(path) + QLatin1Char('\\');
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.cend() && it.key().startsWith(prefix); ++it) {
        // With path HKEY_USERS\A and newRoot HKEY_USERS\C, the key HKEY_USERS\A\B becomes
        // HKEY_USERS\C\B.
        const QString moved = newRoot + it->path.mid(path.size());
        tree.m_keys.insert(Fold(moved), Key{moved, it->values, true});
    }
    return tree;
}

void RegistryStore::ReplaceTree(const QString& path, const RegistryStore& from)
{
    const QString subkeys = path + QLatin1Char('\\');
    // SubkeyNames returns a list of its own, so the map can change during the loop.
    for (const QString& name : SubkeyNames(path))
        RemoveTree(subkeys + name);
    CreateKey(path);
    // Values left from before must not mix with those of the other store; KeepKey also gives an
    // implied key its entry.
    KeepKey(path).values.Clear();
    const Key* root = nullptr;
    const auto depth = [](const Key& key) { return key.path.count(QLatin1Char('\\')); };
    for (const Key& key : from.m_keys) {
        // The source root is the shallowest named key below a registry root; at equal depth the
        // first in sorted order wins.
        if (key.named && !IsRoot(key.path) && (!root || depth(key) < depth(*root)))
            root = &key;
    }
    // Without such a key the target stays, with no values and no subkeys.
    if (!root)
        return;
    const QString fromRoot = root->path;
    for (const Key& key : from.m_keys) {
        // Keys outside the chosen source root are left out, so a second tree in the same file is
        // not taken over.
        if (Fold(key.path) != Fold(fromRoot) && !Fold(key.path).startsWith(Fold(fromRoot) + QLatin1Char('\\')))
            continue;
        // If the source root is HKEY_USERS\A and path is HKEY_USERS\C, the values of A go to C and
        // those of A\B to C\B.
        const QString moved = path + key.path.mid(fromRoot.size());
        CreateKey(moved);
        KeepKey(moved).values = key.values;
    }
}

QStringList RegistryStore::SubkeyNames(const QString& path) const
{
    // Subkeys that are only implied are named by the first part of their descendants' paths.
    QStringList names;
    QSet<QString> seen;
    const QString prefix = Fold(path) + QLatin1Char('\\');
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix); ++it) {
        // For path HKEY_USERS, the entry HKEY_USERS\A\B yields A. Several descendants yield the
        // same name, so seen keeps the first spelling and drops the rest.
        const QString name = it->path.mid(path.size() + 1).section(QLatin1Char('\\'), 0, 0);
        if (!seen.contains(Fold(name))) {
            seen.insert(Fold(name));
            names.append(name);
        }
    }
    // The map is sorted by whole folded paths; sorting the names gives callers that go by index,
    // such as EnumKey, a fixed order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<RegistryValue> RegistryStore::Values(const QString& path) const
{
    const Key* key = FindKey(path);
    return key ? key->values.List() : QList<RegistryValue>();
}

// The pointer leads into this store, so it must not be used after the store is changed or
// destroyed.
const RegistryValue* RegistryStore::FindValue(const QString& path, const QString& name) const
{
    const Key* key = FindKey(path);
    return key ? key->values.Find(name) : nullptr;
}

void RegistryStore::SetValue(const QString& path, const RegistryValue& value)
{
    // Setting a value creates the key and its missing parents; KeepKey then covers a key that
    // existed only by implication.
    CreateKey(path);
    KeepKey(path).values.Set(value);
}
