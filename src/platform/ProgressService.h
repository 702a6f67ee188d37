#pragma once

// The progress window of a long operation on the user-interface thread. The
// window repaints while the operation runs, since the operation keeps the
// event loop from doing it.
class ProgressService {
public:
    virtual ~ProgressService() = default;
    virtual void Start() = 0;           // bar to 0, window shown
    virtual void SetProgress(int n) = 0; // 0 to 100; more shows a full bar
    virtual void Finish() = 0;          // window taken down
    // The user closed the program while the operation ran: it should stop.
    virtual bool CloseRequested() const { return false; }
};
