#pragma once

// What start-up needs from the user interface, which core code cannot build itself.
class AppShell {
public:
    virtual ~AppShell() = default;
    virtual void SetDialogColours() = 0;
    // Asks the session's questions and sizes from the answers: the wizard,
    // run modally, or an answers file.
    virtual void RunSession() = 0;
    // The index of the page the wizard shows; -1 while there is none.
    virtual int CurrentPageIndex() const = 0;
};
