#pragma once

// Loads the system's font configuration on a thread of its own while the
// program starts, when it may run on more than one processor. Reading it is
// the largest part of the time to the first window, and nothing before the
// first window's text needs it; Qt then finds it loaded.
class FontPreload {
public:
    FontPreload();  // starts the loading
    ~FontPreload(); // waits for it
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Returns once the configuration is loaded, when a preload runs: text
    // measured before that would load it a second time beside the thread.
    static void Wait();
};
