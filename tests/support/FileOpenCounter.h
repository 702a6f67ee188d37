#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

// Counts how often a file is opened, through inotify, so a test can tell
// how many times the program read it. The file must exist when counting starts;
// a file replaced by a rename is a new file and is not counted.
class FileOpenCounter {
public:
    explicit FileOpenCounter(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: the kernel merges an event into an identical one
        // still queued, so opens come apart only with a close between them.
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    bool IsWatching() const { return m_fd >= 0 && m_watch >= 0; }

    // The opens since the last call; the kernel queues them as they happen.
    int Take()
    {
        int opens = 0;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t length = read(m_fd, buffer.data(), buffer.size());
            if (length <= 0)
                return opens;
            for (ssize_t pos = 0; pos < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + pos);
                if (event->mask & IN_OPEN)
                    ++opens;
                pos += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            }
        }
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};
