#pragma once

// What start-up needs from the user interface, which core code cannot build itself.
class AppShell {
public:
    virtual ~AppShell() = default;
    virtual void SetDialogColours() = 0;
    // Creates the wizard frame and its pages, runs it modally and destroys them.
    virtual void RunWizard() = 0;
    // The index of the page the wizard shows; -1 while there is none.
    virtual int CurrentPageIndex() const = 0;
};
