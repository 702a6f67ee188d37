#pragma once

#include "platform/DialogTemplate.h"

#include <QHash>
#include <QRect>

#include <functional>

class QComboBox;
class QRadioButton;
class QFont;
class QObject;
class QWidget;

// Makes the Qt widgets of a dialog table as children of a dialog widget and
// places them, converting dialog units with the dialog's font: a quarter of
// the average character width across, an eighth of the character height down.
class DialogBuilder {
public:
    // The average character width and the height of a font: four dialog
    // units across and eight down.
    struct BaseUnits {
        double x;
        double y;
    };

    explicit DialogBuilder(QWidget* dialog);

    static QRect ToPixels(const QFont& font, int x, int y, int cx, int cy);
    QRect ToPixels(int x, int y, int cx, int cy) const;
    QSize DialogSize(const DialogTemplate& dialog) const;

    // A widget of the dialog's own for the table's Custom control with this
    // id, or a label of its own kind for a Static one.
    void Adopt(int id, QWidget* widget);
    // Builds every control of the table; returns them by id.
    QHash<int, QWidget*> Build(const DialogTemplate& dialog);
    // Makes window a fixed-size dialog of the table: a title bar with the
    // table's caption and a close box, and every control; returns them by id.
    static QHash<int, QWidget*> BuildWindow(QWidget* window, const DialogTemplate& dialog);

    static QString ObjectName(int id);

private:
    static QRect ToPixels(BaseUnits units, int x, int y, int cx, int cy);
    QWidget* Make(const ControlTemplate& control, QWidget* previous);
    QWidget* Create(const ControlTemplate& control, const QRect& rect, QWidget* previous);

    QWidget* m_pDialog;
    // Of the dialog's font, which stays as it is while the controls are made.
    BaseUnits m_units;
    QHash<int, QWidget*> m_adopted;
};

// Adds an item the way the toolkit's list does: in sorted position for a list
// made with ControlStyle::Sorted, at the end otherwise. Returns its position.
int AddString(QComboBox* list, const QString& text);

// Calls chosen when radio is clicked, whether it was checked or not, and when
// it gets checked in any other way: an assistive tool's action checks a radio
// without a click.
void OnRadioChosen(QRadioButton* radio, QObject* context, const std::function<void()>& chosen);

// The label of a control as a screen reader says it: mnemonic marks removed.
QString StripMnemonic(const QString& text);
