// Feeds arbitrary bytes to the registry store's parser. Whatever it accepts
// must be written out in a form that reads back to the very same text.
#include "settings/RegistryStore.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegistryStore store;
    if (store.Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))) != ERROR_SUCCESS)
        return 0;
    const QByteArray written = store.Serialize();
    RegistryStore again;
    if (again.Parse(written) != ERROR_SUCCESS || again.Serialize() != written)
        __builtin_trap();

    // Moving a key's tree about keeps the store writable and readable.
    const QStringList subkeys = store.SubkeyNames(QStringLiteral("HKEY_CURRENT_USER"));
    if (!subkeys.isEmpty()) {
        const QString path = QStringLiteral("HKEY_CURRENT_USER\\") + subkeys.first();
        store.ReplaceTree(QStringLiteral("HKEY_USERS\\Copy"), store.Subtree(path, path));
        RegistryStore copy;
        if (copy.Parse(store.Serialize()) != ERROR_SUCCESS)
            __builtin_trap();
    }
    return 0;
}
