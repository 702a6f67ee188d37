#pragma once

#include "ScopedService.h"
#include "TestHome.h"
#include "wizard/ui/CWizardDlg.h"
#include "app/WizardShell.h"

#include <QPushButton>

#include <optional>

class QLineEdit;

// Starts the real wizard the way the program does (start-up of the application
// object with the shipped data in a fresh home), but shows the frame without
// the blocking modal run, so a test can drive it. Install a
// ScriptedMessageBoxes before Start(); the fixture shuts the run down when it
// goes out of scope.
class WizardFixture : public WizardShell {
public:
    WizardFixture();
    ~WizardFixture() override;

    void Start();
    void RunSession() override;

    TestHome& Home() { return m_home; }
    CWizardDlg* Wizard() const { return Frame(); }
    template <class T>
    T* Page(int index) const { return qobject_cast<T*>(Frame()->Page(index)); }
    int Current() const { return Frame()->m_nCurrent; }

    // Makes the frame the active window, so keys reach it; false when it did not become active.
    bool Activate();
    // Clicks Next or Back as the user would; false when the button was disabled.
    bool Next();
    bool Back();
    // Next from the welcome page through the method page with the method chosen.
    void ChooseMethod(bool autoDetect);
    // Walks the offline road to the Domino install page with these totals typed.
    void OfflineToDomino(int postOffices, int storageMB, int users);

private:
    TestHome m_home;
    std::optional<ScopedShell> m_installed;
};

// Replaces an edit's whole text as typing over a selection does: one change.
void TypeOver(QLineEdit* edit, const QString& text);
