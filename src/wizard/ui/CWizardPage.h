#pragma once

#include "platform/DialogTemplate.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class DataExchange;
class QDialog;
class QListWidget;
class WizardFrame;

// A page of the wizard: a borderless child of the frame made from its dialog
// table. Derived pages set up their controls in OnInitDialog, read their
// fields in DoDataExchange, and lead the user on through the hooks that the
// frame runs on Next.
class CWizardPage : public QWidget {
    Q_OBJECT
public:
    explicit CWizardPage(DialogTemplate dialog);

    // Makes the page's controls as a hidden child of parent, then runs OnInitDialog.
    void Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    // Reads and checks the fields into the members; false after the failing
    // field's message, with the focus on that field.
    bool ReadFields();
    // The control that takes the focus when the frame shows the page: the
    // field whose last read failed, else the page's first field; null when the
    // page has no field.
    QWidget* ArrivalFocus() const;
    // Puts the focus on one control, its text selected, as a failed check does.
    void FocusControl(int id);

    int DialogId() const { return m_dialog.id; }
    const DialogTemplate& Template() const { return m_dialog; }
    QWidget* Control(int id) const { return m_controls.value(id); }
    template <class T>
    T* ControlAs(int id) const { return qobject_cast<T*>(Control(id)); }
    // The frame the page lives in; null for a page made outside the wizard.
    WizardFrame* Frame() const;

    // Next, after the page's fields were read: false keeps the user here,
    // after a message and with the focus on what to correct.
    virtual bool CanLeave() { return true; }
    // Next is leaving the page: what its answers mean for the pages after it.
    virtual void OnLeave() {}
    // Next has shown the page. newRoad: the page before led elsewhere the
    // last time, or never here, so what this page holds belongs to another road.
    virtual void OnArrive(bool /*newRoad*/) {}

protected:
    virtual void OnInitDialog() {}
    virtual void DoDataExchange(DataExchange& /*dx*/) {}
    // The first control in tab order that takes typing or a choice: not a push button.
    virtual QWidget* FirstField() const;
    // Runs one of the page's dialogs modally. Afterwards the wizard is the
    // active window again, with the focus where it was: a window manager may
    // leave it on no window of the program once a dialog closes.
    int RunDialog(QDialog& dialog);
    // A double click on a line of list, or Alt+Enter on its current line (the
    // desktop's "properties" key; Enter alone presses Next), runs open.
    void OnOpenLine(QListWidget* list, std::function<void()> open);

private:
    DialogTemplate m_dialog;
    QHash<int, QWidget*> m_controls;
    QPointer<QWidget> m_pFailedField;
    bool m_bCreated = false;
};
