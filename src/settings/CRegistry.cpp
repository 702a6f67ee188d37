/*
 * Implements an open registry key on top of a store that is kept as a text file. A call that works
 * on the key loads the store, through the shared snapshot if the object has one, checks that the
 * key still exists, works on that local copy and, for a change, saves the whole copy back. A
 * result code is carried through the steps, a failure makes the later ones pass by, and Check
 * records the final code and throws if it is an error. Two process-wide tables, keyed by
 * case-folded path, hold the open keys and the keys loaded from files; UnLoadKey consults both.
 */
#include "settings/CRegistry.h"

#include "settings/CRegistryException.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace {

// The full path of a subkey, or empty when the name is not a usable key name.
QString SubkeyPath(const QString& parent, const QString& subkey)
{
    // An empty name stands for the parent itself, so Open and Create can take a root directly.
    // DeleteKey and LoadKey test for it on their own.
    if (subkey.isEmpty())
        return parent;
    // A\B names two levels and passes; a leading, doubled or trailing backslash gives an empty
    // part, and the name is refused.
    for (const QString& part : subkey.split(QLatin1Char('\\'))) {
        if (part.isEmpty())
            return {};
    }
    // The store's file is made of lines, so a line break inside a key name would split the key's
    // bracket line.
    for (QChar c : subkey) {
        if (c.unicode() < 0x20)
            return {};
    }
    return parent + QLatin1Char('\\') + subkey;
}

// The keys loaded from files, by folded path, with the file each came from.
QHash<QString, QString>& LoadedKeys()
{
    static QHash<QString, QString> loaded;
    return loaded;
}

// How many objects hold each key, by folded path: a loaded key cannot be unloaded while one inside it is held.
QHash<QString, int>& HeldKeys()
{
    static QHash<QString, int> held;
    return held;
}

// Adds one count for an open object, to be given back by Release. Two objects on the same key make
// 2, so the key stays held until both are closed; a path not yet in the table starts at 0.
void Hold(const QString& path)
{
    ++HeldKeys()[path.toCaseFolded()];
}

void Release(const QString& path)
{
    // An entry goes when its count reaches zero, because IsHeldWithin takes mere presence in the
    // table as being held.
    const QString folded = path.toCaseFolded();
    if (--HeldKeys()[folded] <= 0)
        HeldKeys().remove(folded);
}

bool IsHeldWithin(const QString& path)
{
    const QString folded = path.toCaseFolded();
    for (auto it = HeldKeys().cbegin(); it != HeldKeys().cend(); ++it) {
        // The added backslash keeps the key A from matching AB: only the key itself and its
        // descendants count.
        if (it.key() == folded || it.key().startsWith(folded + QLatin1Char('\\')))
            return true;
    }
    return false;
}

// Copies text with its closing NUL into a buffer of *size bytes; *size becomes the length without it.
qint32 DeliverName(const QByteArray& text, char* buffer, quint32* size)
{
    // The text "abc" needs 4 bytes: with *size 3 the call fails and reports 4, with *size 4 or
    // more it copies and reports 3.
    if (*size < quint32(text.size()) + 1) {
        *size = quint32(text.size()) + 1;
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
    *size = quint32(text.size());
    return ERROR_SUCCESS;
}

// Copies data into an optional buffer of *size bytes; *size becomes the data's length.
qint32 DeliverData(const QByteArray& data, void* buffer, quint32* size)
{
    // Saved first, because *size is overwritten with the data's length even when the buffer is too
    // small, which tells the caller how much room to provide.
    const quint32 capacity = *size;
    *size = quint32(data.size());
    if (!buffer)
        return ERROR_SUCCESS;
    if (capacity < quint32(data.size()))
        return ERROR_MORE_DATA;
    if (!data.isEmpty())
        std::memcpy(buffer, data.constData(), size_t(data.size()));
    return ERROR_SUCCESS;
}

}

CRegistry::CRegistry(std::shared_ptr<RegistrySnapshot> snapshot)
    : m_pSnapshot(std::move(snapshot))
{
}

CRegistry::~CRegistry()
{
    // Gives the hold back; otherwise UnLoadKey would go on refusing the key. A virtual call in a
    // destructor runs this class's Close, not an override.
    if (m_bOpen)
        Close();
}

// The code is recorded before the throw, so GetLastResult still returns it in the handler.
qint32 CRegistry::Check(qint32 result)
{
    m_lResult = result;
    if (result != ERROR_SUCCESS)
        throw CRegistryException(result);
    return ERROR_SUCCESS;
}

QString CRegistry::StorePath() const
{
    return m_pSnapshot ? m_pSnapshot->Path() : RegistryStore::DefaultPath();
}

qint32 CRegistry::LoadStore(RegistryStore& store, Use use) const
{
    if (!m_pSnapshot)
        return store.Load(RegistryStore::DefaultPath());
    // A change starts from the file as it is now, so an edit made by hand meanwhile is not lost.
    return use == Use::Change ? m_pSnapshot->Reload(store) : m_pSnapshot->Load(store);
}

qint32 CRegistry::LoadHeld(RegistryStore& store, Use use) const
{
    if (!m_bOpen)
        return ERROR_INVALID_HANDLE;
    const qint32 result = LoadStore(store, use);
    if (result != ERROR_SUCCESS)
        return result;
    // The key can have gone since it was opened, through another object or an edit of the file, so
    // its existence is checked on each call.
    return store.HasKey(m_hKey.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// With a snapshot, the saved store also becomes the one that the snapshot's other users see;
// without one, the next call reads it back from the file.
qint32 CRegistry::Save(const RegistryStore& store) const
{
    return m_pSnapshot ? m_pSnapshot->Save(store) : store.Save(RegistryStore::DefaultPath());
}

qint32 CRegistry::LoadParent(const RegistryKey& parent, const QString& subkey, RegistryStore& store, QString& path,
                             Use use)
{
    // Closing comes first, so a failed Open or Create leaves the object closed and not on its
    // former key.
    if (m_bOpen)
        Close();
    path = SubkeyPath(parent.path, subkey);
    if (path.isEmpty())
        return ERROR_INVALID_PARAMETER;
    const qint32 result = LoadStore(store, use);
    if (result != ERROR_SUCCESS)
        return result;
    return store.HasKey(parent.path) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Called after Check has passed, so no hold is counted for a key that was not opened. Close needs
// the same path in m_hKey to give the hold back.
void CRegistry::TakeKey(const QString& path)
{
    m_hKey = RegistryKey{path};
    m_bOpen = 1;
    Hold(path);
}

qint32 CRegistry::Create(quint32* disposition, const RegistryKey& parent, const QString& subkey,
                         quint32 /*options*/, quint32 /*access*/, const void* /*securityAttributes*/)
{
    QString path;
    RegistryStore store;
    qint32 result = LoadParent(parent, subkey, store, path, Use::Change);
    bool created = false;
    if (result == ERROR_SUCCESS) {
        // CreateKey returns false for a key that already exists, and then the file need not be
        // written.
        created = store.CreateKey(path);
        if (created)
            result = Save(store);
    }
    Check(result);
    // Set only after Check, so a failing call leaves *disposition untouched.
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    TakeKey(path);
    return ERROR_SUCCESS;
}

qint32 CRegistry::Open(const RegistryKey& parent, const QString& subkey, quint32 /*options*/, quint32 /*access*/)
{
    QString path;
    RegistryStore store;
    qint32 result = LoadParent(parent, subkey, store, path, Use::Read);
    if (result == ERROR_SUCCESS && !store.HasKey(path))
        result = ERROR_FILE_NOT_FOUND;
    Check(result);
    TakeKey(path);
    return ERROR_SUCCESS;
}

qint32 CRegistry::Close()
{
    // Every change was written through when it was made, so there is nothing left to flush.
    m_lResult = ERROR_SUCCESS;
    if (m_bOpen) {
        // Released before m_hKey is reset, since the path is what finds the count.
        Release(m_hKey.path);
        m_bOpen = 0;
        m_hKey = RegistryKey();
    }
    return m_lResult;
}

qint32 CRegistry::DeleteKey(const QString& subkey)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Change);
    const QString path = SubkeyPath(m_hKey.path, subkey);
    // An empty subkey would mean the held key itself and is refused here; the store in turn
    // refuses a key that still has subkeys.
    if (result == ERROR_SUCCESS)
        result = subkey.isEmpty() || path.isEmpty() ? ERROR_INVALID_PARAMETER : store.DeleteKey(path);
    if (result == ERROR_SUCCESS)
        result = Save(store);
    return Check(result);
}

qint32 CRegistry::SetValue(const QString& valueName, const void* data, quint32 size, quint32 type)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Change);
    bool nameWritable = true;
    for (QChar c : valueName)
        nameWritable = nameWritable && c.unicode() >= 0x20;
    // Null data is accepted with size 0 and stores an empty value. A control character in the name
    // is refused because the name has to fit on one line of the file.
    if (result == ERROR_SUCCESS && (!nameWritable || (!data && size > 0)))
        result = ERROR_INVALID_PARAMETER;
    if (result == ERROR_SUCCESS) {
        RegistryValue value;
        value.name = valueName;
        value.type = type;
        value.data = QByteArray(static_cast<const char*>(data), qsizetype(size));
        store.SetValue(m_hKey.path, value);
        result = Save(store);
    }
    return Check(result);
}

qint32 CRegistry::QueryValue(void* data, quint32* size, quint32* type, const QString& valueName)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Read);
    if (result == ERROR_SUCCESS && data && !size)
        result = ERROR_INVALID_PARAMETER;
    // Points into the local store, so it must be used up before the function returns.
    const RegistryValue* value = result == ERROR_SUCCESS ? store.FindValue(m_hKey.path, valueName) : nullptr;
    if (result == ERROR_SUCCESS && !value)
        result = ERROR_FILE_NOT_FOUND;
    if (value) {
        // The type is delivered even when the data does not fit the buffer.
        if (type)
            *type = value->type;
        if (size)
            result = DeliverData(value->data, data, size);
    }
    return Check(result);
}

int CRegistry::EnumValue(quint32 index, char* name, quint32* nameSize, quint32* type, void* data,
                         quint32* dataSize)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Read);
    if (result == ERROR_SUCCESS && (!name || !nameSize || (data && !dataSize)))
        result = ERROR_INVALID_PARAMETER;
    const QList<RegistryValue> values = result == ERROR_SUCCESS ? store.Values(m_hKey.path) : QList<RegistryValue>();
    // With 3 values, indexes 0 to 2 deliver and 3 ends the enumeration. The list is fetched anew
    // by each call, so without a snapshot a change between two calls can shift the positions.
    if (result == ERROR_SUCCESS && index >= quint32(values.size()))
        result = ERROR_NO_MORE_ITEMS;
    if (result == ERROR_SUCCESS) {
        const RegistryValue& value = values.at(qsizetype(index));
        result = DeliverName(value.name.toUtf8(), name, nameSize);
        if (type)
            *type = value.type;
        // Data is delivered only once the name has fitted. If the data alone is too large,
        // *nameSize already holds the name's length and must be set back to the capacity before
        // another try.
        if (result == ERROR_SUCCESS && dataSize)
            result = DeliverData(value.data, data, dataSize);
    }
    // Reaching the end is the normal way out of a caller's loop, so it returns 0 without an
    // exception; other failures go through Check.
    if (result == ERROR_NO_MORE_ITEMS) {
        m_lResult = result;
        return 0;
    }
    Check(result);
    return 1;
}

int CRegistry::EnumKey(quint32 index, char* name, quint32* nameSize, QDateTime* lastWriteTime, char* className,
                       quint32* classSize)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Read);
    if (result == ERROR_SUCCESS && (!name || !nameSize || (className && !classSize)))
        result = ERROR_INVALID_PARAMETER;
    // The names come sorted without regard to case and include subkeys that exist only through
    // their descendants.
    const QStringList names = result == ERROR_SUCCESS ? store.SubkeyNames(m_hKey.path) : QStringList();
    if (result == ERROR_SUCCESS && index >= quint32(names.size()))
        result = ERROR_NO_MORE_ITEMS;
    if (result == ERROR_SUCCESS)
        result = DeliverName(names.at(qsizetype(index)).toUtf8(), name, nameSize);
    // Keys of the store have no class; the store's file time stands for every key's write time.
    if (result == ERROR_SUCCESS && className)
        result = DeliverName(QByteArray(), className, classSize);
    if (result == ERROR_SUCCESS && lastWriteTime)
        *lastWriteTime = QFileInfo(StorePath()).lastModified();
    if (result == ERROR_NO_MORE_ITEMS) {
        m_lResult = result;
        return 0;
    }
    Check(result);
    return 1;
}

qint32 CRegistry::SaveKey(const QString& fileName, const void* /*securityAttributes*/)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Read);
    if (result == ERROR_SUCCESS && QFileInfo::exists(fileName))
        result = ERROR_ALREADY_EXISTS;
    if (result == ERROR_SUCCESS)
        result = store.Subtree(m_hKey.path, m_hKey.path).Save(fileName);
    return Check(result);
}

qint32 CRegistry::RestoreKey(const QString& fileName, quint32 /*flags*/)
{
    RegistryStore store;
    RegistryStore saved;
    qint32 result = LoadHeld(store, Use::Change);
    // RegistryStore::Load takes a missing file for an empty store and succeeds, which would leave
    // the key emptied, so existence is tested here.
    if (result == ERROR_SUCCESS)
        result = QFileInfo::exists(fileName) ? saved.Load(fileName) : ERROR_FILE_NOT_FOUND;
    if (result == ERROR_SUCCESS) {
        store.ReplaceTree(m_hKey.path, saved);
        result = Save(store);
    }
    return Check(result);
}

qint32 CRegistry::LoadKey(const QString& subkey, const QString& fileName)
{
    RegistryStore store;
    RegistryStore saved;
    qint32 result = LoadHeld(store, Use::Change);
    const QString path = SubkeyPath(m_hKey.path, subkey);
    if (result == ERROR_SUCCESS && (subkey.isEmpty() || path.isEmpty()))
        result = ERROR_INVALID_PARAMETER;
    // The path must be new, because UnLoadKey later writes out and removes everything below it.
    if (result == ERROR_SUCCESS && store.HasKey(path))
        result = ERROR_ALREADY_EXISTS;
    if (result == ERROR_SUCCESS)
        result = QFileInfo::exists(fileName) ? saved.Load(fileName) : ERROR_FILE_NOT_FOUND;
    if (result == ERROR_SUCCESS) {
        store.ReplaceTree(path, saved);
        result = Save(store);
    }
    // Recorded only after the store was saved, so a failed load leaves nothing for UnLoadKey to
    // accept.
    if (result == ERROR_SUCCESS)
        LoadedKeys().insert(path.toCaseFolded(), fileName);
    return Check(result);
}

qint32 CRegistry::UnLoadKey(const QString& subkey)
{
    RegistryStore store;
    qint32 result = LoadHeld(store, Use::Change);
    const QString path = SubkeyPath(m_hKey.path, subkey);
    const auto loaded = LoadedKeys().constFind(path.toCaseFolded());
    // This test has to come first: loaded is dereferenced below only when it points to an entry.
    if (result == ERROR_SUCCESS && (path.isEmpty() || loaded == LoadedKeys().cend()))
        result = ERROR_INVALID_PARAMETER;
    else if (result == ERROR_SUCCESS && !store.HasKey(path))
        result = ERROR_KEY_DELETED;
    else if (result == ERROR_SUCCESS && IsHeldWithin(path))
        result = ERROR_ACCESS_DENIED;
    // The file is written before the tree leaves the store, so if this fails the keys are still in
    // the store.
    if (result == ERROR_SUCCESS)
        result = store.Subtree(path, path).Save(*loaded);
    if (result == ERROR_SUCCESS) {
        store.RemoveTree(path);
        result = Save(store);
    }
    // The entry stays when saving the store failed, so the call can be repeated.
    if (result == ERROR_SUCCESS)
        LoadedKeys().remove(path.toCaseFolded());
    return Check(result);
}
