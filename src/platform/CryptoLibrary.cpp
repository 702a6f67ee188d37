/*
 * Loads the system's libcrypto at run time and derives keys through the two functions looked up in
 * it. Get runs Open once and keeps its result, a failure included, so a missing library is neither
 * searched for nor reported again. Callers must check Get for null before deriving a key.
 */
#include "platform/CryptoLibrary.h"

#include <QtGlobal>

#include <climits>

#include <dlfcn.h>

namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

const CryptoLibrary* Open()
{
    // The soname of the ABI the headers describe.
    void* handle = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("The system's crypto library cannot be loaded: %s", ::dlerror());
        return nullptr;
    }
    // Static, because Get hands out its address for the rest of the run. The library handle is
    // left open, since the stored pointers lead into the loaded library.
    static CryptoLibrary crypto;
    if (!Resolve(handle, "PKCS5_PBKDF2_HMAC", crypto.pbkdf2Hmac) || !Resolve(handle, "EVP_sha256", crypto.sha256)) {
        qWarning("The system's crypto library lacks a function the program needs.");
        return nullptr;
    }
    return &crypto;
}

}

const CryptoLibrary* CryptoLibrary::Get()
{
    static const CryptoLibrary* const crypto = Open();
    return crypto;
}

QByteArray CryptoLibrary::Pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations,
                                       qsizetype keyBytes) const
{
    // The library takes its lengths as int, so larger sizes are refused before the casts below
    // could cut them short.
    if (iterations < 1 || keyBytes < 1 || password.size() > INT_MAX || salt.size() > INT_MAX || keyBytes > INT_MAX)
        return QByteArray();
    QByteArray key(keyBytes, Qt::Uninitialized);
    // An empty view may have no data; the library wants a pointer all the same.
    const char* passwordData = password.isEmpty() ? "" : password.data();
    const auto* saltData = reinterpret_cast<const unsigned char*>(salt.isEmpty() ? "" : salt.data());
    // The library returns 1 on success; otherwise the uninitialized key buffer must not reach the
    // caller.
    if (pbkdf2Hmac(passwordData, int(password.size()), saltData, int(salt.size()), iterations, sha256(), int(keyBytes),
                   reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return QByteArray();
    return key;
}
