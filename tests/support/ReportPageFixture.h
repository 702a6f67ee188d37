#pragma once

#include "ScriptedMessageBoxes.h"
#include "ScriptedSaveDialog.h"
#include "TestHome.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class CSolutionListPage;

// The solution list page made as the wizard makes it, shown, with five
// solutions "1xModel A 2XCPU A" to "1xModel E 2XCPU E" listed, scripted
// message boxes and save dialogs, and a session of its own.
class ReportPageFixture {
public:
    ReportPageFixture();
    ~ReportPageFixture();

    CSolutionListPage* Page() const { return m_page; }
    TestHome& Home() { return m_home; }
    ScriptedMessageBoxes& Boxes() { return m_boxes; }
    ScriptedSaveDialog& SaveDialogs() { return m_saveDialogs; }

    // What the user does, with the real mouse and keyboard.
    bool Check(int row);     // a click on the line's check box; false when the mark did not change
    void ClickLine(int row); // a click on the line's text
    void SpaceOn(int row);   // selects the line and presses the space bar
    void DoubleClickLine(int row);
    bool Press(int buttonId); // false when the button was disabled

    // "1" or "0" for Generate, Mail, View and Save.
    QString ButtonStates() const;
    QByteArray Report() const;

private:
    QPoint CheckBoxCentre(int row) const;

    TestHome m_home;
    ScriptedMessageBoxes m_boxes;
    ScriptedSaveDialog m_saveDialogs;
    std::unique_ptr<QWidget> m_parent;
    CSolutionListPage* m_page = nullptr;
};
