#pragma once

#include "settings/RegistryValue.h"
#include "settings/RegistryValueList.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Result codes of the registry calls, as the Windows calls give them.
constexpr qint32 ERROR_SUCCESS = 0;
constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
constexpr qint32 ERROR_ACCESS_DENIED = 5;
constexpr qint32 ERROR_INVALID_HANDLE = 6;
constexpr qint32 ERROR_INVALID_PARAMETER = 87;
constexpr qint32 ERROR_ALREADY_EXISTS = 183;
constexpr qint32 ERROR_MORE_DATA = 234;
constexpr qint32 ERROR_NO_MORE_ITEMS = 259;
constexpr qint32 ERROR_BADDB = 1009;
constexpr qint32 ERROR_REGISTRY_IO_FAILED = 1016;
constexpr qint32 ERROR_KEY_DELETED = 1018;


// The registry kept as one file in the .reg export format, so that a user
// can write the settings by hand or paste an export. Key and value names
// compare without regard to case, as in the Windows registry. Keys are full
// paths from a root key ("HKEY_CURRENT_USER\Software\..."); the root keys
// always exist. A parent that a key implies exists without being kept, so a
// store loads in time and memory linear in its file, however deep its keys.
class RegistryStore {
public:
    // $XDG_CONFIG_HOME/tessaline-sizer/registry.reg (~/.config by default).
    static QString DefaultPath();
    // The root key's canonical name, or empty when name is none.
    static QString RootKeyName(const QString& name);

    // A missing file is an empty store. ERROR_BADDB when the text is not
    // understood, ERROR_REGISTRY_IO_FAILED when the file cannot be read, is not
    // a regular file or is too large for a settings file.
    qint32 Load(const QString& path);
    // Written to a temporary file and renamed, so a crash never leaves half a file.
    qint32 Save(const QString& path) const;
    qint32 Parse(const QByteArray& bytes);
    QByteArray Serialize() const;

    bool HasKey(const QString& path) const;
    // Creates the key and any missing parent; false when it existed.
    bool CreateKey(const QString& path);
    // ERROR_FILE_NOT_FOUND when missing, ERROR_ACCESS_DENIED when it has subkeys.
    qint32 DeleteKey(const QString& path);
    void RemoveTree(const QString& path);
    // The store of the key and its subkeys, re-rooted at newRoot.
    RegistryStore Subtree(const QString& path, const QString& newRoot) const;
    // Replaces the key's values and subkeys with those of from's tree: its
    // shallowest key that was named in its file rather than implied as a parent.
    void ReplaceTree(const QString& path, const RegistryStore& from);

    // Names of the direct subkeys, in case-insensitive order.
    QStringList SubkeyNames(const QString& path) const;
    QList<RegistryValue> Values(const QString& path) const;
    const RegistryValue* FindValue(const QString& path, const QString& name) const;
    void SetValue(const QString& path, const RegistryValue& value);

private:
    struct Key {
        QString path;
        RegistryValueList values;
        bool named = true; // false for a parent that a file only implies
    };
    static QString Fold(const QString& path) { return path.toCaseFolded(); }
    // The kept key, or none for a missing key and for a parent that is only implied.
    Key* FindKey(const QString& path);
    const Key* FindKey(const QString& path) const;
    bool HasSubkeys(const QString& path) const;
    // The kept key, made so when it was only implied.
    Key& KeepKey(const QString& path);
    // After path went away, keeps its parent if nothing else implied it.
    void KeepParent(const QString& path);
    qint32 ParseLines(const QStringList& lines);
    // "[path]" or "[-path]"; current becomes the key that later values go to, empty after a deletion.
    qint32 ParseKeyLine(const QString& line, QString& current);
    // One value line, with the lines that continue it; i ends on the last of them.
    qint32 ParseValueLine(const QStringList& lines, qsizetype& i, const QString& current);
    // A key named in a file.
    void NameKey(const QString& path);

    QMap<QString, Key> m_keys; // by folded path
    int m_failedLine = 0;
};
