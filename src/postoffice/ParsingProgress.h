#pragma once

#include <QString>

// The progress window of a post office read. The read holds the event loop,
// so the window paints itself when its text or bar changes.
class ParsingProgress {
public:
    virtual ~ParsingProgress() = default;
    virtual void Show() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetProgress(int position) = 0; // 0 to 100
    virtual void Close() = 0;
    // True once the read is to stop, unfinished: the program is ending.
    virtual bool Stopped() const { return false; }
};
