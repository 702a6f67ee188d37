#include "settings/RegistrySnapshot.h"

RegistrySnapshot::RegistrySnapshot(const QString& path)
    : m_path(path)
{
}

qint32 RegistrySnapshot::Load(RegistryStore& store)
{
    // A file that could not be read or understood stays so for the run, and is complained about once.
    if (!m_loadResult)
        m_loadResult = m_store.Load(m_path);
    if (*m_loadResult == ERROR_SUCCESS)
        store = m_store; // shares the keys until one side changes them
    return *m_loadResult;
}

qint32 RegistrySnapshot::Reload(RegistryStore& store)
{
    m_loadResult.reset();
    return Load(store);
}

qint32 RegistrySnapshot::Save(const RegistryStore& store)
{
    const qint32 result = store.Save(m_path);
    if (result == ERROR_SUCCESS) {
        m_store = store;
        m_loadResult = ERROR_SUCCESS;
    }
    return result;
}
