#include "postoffice/PasswordMemory.h"

#include <sys/prctl.h>

#include <cstring>

namespace PasswordMemory {

void Protect()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void Wipe(char* bytes, size_t size)
{
    // explicit_bzero is not dropped as a dead store.
    ::explicit_bzero(bytes, size);
}

void Wipe(QString& text)
{
    if (text.isDetached())
        Wipe(reinterpret_cast<char*>(text.data()), size_t(text.size()) * sizeof(QChar));
    // Empty, but the storage stays with the text.
    text.truncate(0);
}

void Wipe(QByteArray& bytes)
{
    if (bytes.isDetached())
        Wipe(bytes.data(), size_t(bytes.size()));
    bytes.truncate(0);
}

}
