#pragma once

#include <QString>

// A tmpfs of 64 KiB mounted on a directory, so that a test can fill it up.
// Mounting needs root; Mounted() says whether it took place.
class SmallFilesystem {
public:
    explicit SmallFilesystem(const QString& dir);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return m_mounted; }
    // Writes a filler file until the filesystem has no room left.
    bool Fill() const;

private:
    QString m_dir;
    bool m_mounted = false;
};
