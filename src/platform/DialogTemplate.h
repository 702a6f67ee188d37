#pragma once

#include <QString>

#include <vector>

// The kinds of control a dialog table can hold.
enum class ControlKind {
    Static,        // text label; wraps when it is taller than one line
    Edit,          // one-line edit
    Button,        // push button
    DefaultButton, // push button pressed by Enter
    Radio,         // radio button; a group starts at a control with ControlStyle::Group
    GroupBox,      // frame with a caption around other controls
    Picture,       // vector picture from the resources, text is its path
    ListBox,       // list of text lines
    CheckList,     // list whose lines carry a check mark
    DropList,      // drop-down list without typing
    UpDown,        // spin buttons attached to the edit before them
    EtchedLine,    // horizontal separator
    Placeholder,   // invisible rectangle that the dialog uses for its own purposes
    Custom,        // a widget that the dialog makes itself; the builder only places it
};

namespace ControlStyle {
enum : unsigned {
    None = 0,
    Group = 1 << 0,       // first control of a radio group
    Disabled = 1 << 1,
    Digits = 1 << 2,      // edit that accepts digits only
    RightAlign = 1 << 3,  // label text aligned to the right
    MultiSelect = 1 << 4, // list where a click toggles one line's selection
    Sorted = 1 << 5,      // list that keeps its items sorted
    Wrap = 1 << 6,        // radio or button whose text wraps over several lines
};
}

// One control of a dialog: position and size in dialog units.
struct ControlTemplate {
    ControlKind kind;
    int id; // -1 for controls that are never looked up
    int x, y, cx, cy;
    QString text;
    unsigned style = ControlStyle::None;
    QString accessibleName = {}; // for controls whose own text or label does not say what they are
    QString accessibleDescription = {}; // what an assistive tool adds to the name, such as an edit's range
};

// A dialog or wizard page as data: its size in dialog units and its controls
// in tab order.
struct DialogTemplate {
    int id;
    int cx, cy;
    QString caption;
    std::vector<ControlTemplate> controls;
};
