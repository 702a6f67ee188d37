#pragma once

#include "settings/RegistrySnapshot.h"
#include "settings/RegistryStore.h"

#include <QDateTime>
#include <QString>

#include <memory>

// A key handle of the registry store: the key's full path.
struct RegistryKey {
    QString path;
};

inline const RegistryKey HKEY_CLASSES_ROOT{QStringLiteral("HKEY_CLASSES_ROOT")};
inline const RegistryKey HKEY_CURRENT_USER{QStringLiteral("HKEY_CURRENT_USER")};
inline const RegistryKey HKEY_LOCAL_MACHINE{QStringLiteral("HKEY_LOCAL_MACHINE")};
inline const RegistryKey HKEY_USERS{QStringLiteral("HKEY_USERS")};
inline const RegistryKey HKEY_CURRENT_CONFIG{QStringLiteral("HKEY_CURRENT_CONFIG")};

constexpr quint32 KEY_READ = 0x20019;
constexpr quint32 KEY_WRITE = 0x20006;
constexpr quint32 KEY_ALL_ACCESS = 0xF003F;
constexpr quint32 REG_OPTION_NON_VOLATILE = 0;
constexpr quint32 REG_CREATED_NEW_KEY = 1;
constexpr quint32 REG_OPENED_EXISTING_KEY = 2;

// One open registry key. Every call that fails throws CRegistryException
// with the call's result code, so a sequence of steps has one handler.
// Calls that need a key throw ERROR_INVALID_HANDLE on a closed object.
// Without a snapshot the store is read afresh by every call, so edits made by
// hand are seen; objects given one snapshot share its one read of the store,
// except that a change reads the file again before it is made. Every change
// is written through at once. Options, access rights and security attributes
// are taken for the calls' shape: the file store has no
// volatile keys and no access control of its own beyond the file's.
class CRegistry {
public:
    CRegistry() = default;
    // Reads and writes the store through snapshot.
    explicit CRegistry(std::shared_ptr<RegistrySnapshot> snapshot);
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;
    virtual ~CRegistry();

    virtual qint32 Create(quint32* disposition, const RegistryKey& parent, const QString& subkey, quint32 options,
                          quint32 access, const void* securityAttributes);
    virtual qint32 Open(const RegistryKey& parent, const QString& subkey, quint32 options, quint32 access);
    // Never throws; 0 when nothing was open.
    virtual qint32 Close();
    virtual qint32 DeleteKey(const QString& subkey);
    virtual qint32 SetValue(const QString& valueName, const void* data, quint32 size, quint32 type);
    // size: in the buffer's capacity, out the value's length in bytes. With no
    // buffer, only the length is returned.
    virtual qint32 QueryValue(void* data, quint32* size, quint32* type, const QString& valueName);
    virtual qint32 GetLastResult() const { return m_lResult; }
    // 1 when a value was delivered, 0 past the last one. Sizes as QueryValue;
    // a name size counts the closing NUL going in and not coming out.
    virtual int EnumValue(quint32 index, char* name, quint32* nameSize, quint32* type, void* data,
                          quint32* dataSize);
    virtual int EnumKey(quint32 index, char* name, quint32* nameSize, QDateTime* lastWriteTime, char* className,
                        quint32* classSize);
    // The key and its subkeys to a new file in the registry export format.
    virtual qint32 SaveKey(const QString& fileName, const void* securityAttributes);
    // Replaces the key's values and subkeys with those saved in the file.
    virtual qint32 RestoreKey(const QString& fileName, quint32 flags);
    // Makes the file's keys a new subkey; UnLoadKey writes them back to the file and
    // removes them, and fails with ERROR_ACCESS_DENIED while a key inside is held.
    virtual qint32 LoadKey(const QString& subkey, const QString& fileName);
    virtual qint32 UnLoadKey(const QString& subkey);

    int m_bOpen = 0;
    RegistryKey m_hKey;
    qint32 m_lResult = 0;

private:
    enum class Use { Read, Change };
    qint32 Check(qint32 result);
    QString StorePath() const;
    qint32 LoadStore(RegistryStore& store, Use use) const;
    // Loads the store and checks that the held key is still there.
    qint32 LoadHeld(RegistryStore& store, Use use) const;
    qint32 Save(const RegistryStore& store) const;
    // Closes any held key, then loads the store and checks the parent of the key to be held.
    qint32 LoadParent(const RegistryKey& parent, const QString& subkey, RegistryStore& store, QString& path, Use use);
    void TakeKey(const QString& path);

    std::shared_ptr<RegistrySnapshot> m_pSnapshot; // none: every call reads the file
};
