#pragma once

#include "settings/RegistryStore.h"

#include <QString>

#include <optional>

// The registry store as one read of its file gave it, shared by the CRegistry
// objects of one run: the file is read once, at the first call that needs it,
// so every call of the run sees the same version. A change made through those
// objects starts from a new read and is written through to the file, and the
// result is kept here. A new snapshot reads the file again, so edits made
// between runs are seen.
class RegistrySnapshot {
public:
    explicit RegistrySnapshot(const QString& path = RegistryStore::DefaultPath());
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

    QString Path() const { return m_path; }
    // The result of the one load; on success store becomes the kept store.
    qint32 Load(RegistryStore& store);
    // Reads the file again and keeps what it holds now.
    qint32 Reload(RegistryStore& store);
    // Writes store to the file; on success it becomes the kept store.
    qint32 Save(const RegistryStore& store);

private:
    QString m_path;
    std::optional<qint32> m_loadResult; // none until the file was read
    RegistryStore m_store;
};
