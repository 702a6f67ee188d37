/*
 * Turns a dialog table into Qt widgets, one widget per table entry, in table order. Build converts
 * each entry's rectangle from dialog units to pixels, has Create pick the widget for its kind, and
 * lets Placed correct the rectangle once the widget's own size is known. While it walks the table
 * it remembers the last label, the previous control and the current radio group, so the order of
 * entries decides accessible names, buddies and which radios exclude each other. Widgets handed
 * over with Adopt must be there before Build runs. The free functions at the end fill drop lists,
 * watch radios and strip mnemonics.
 */
#include "platform/ui/DialogBuilder.h"

#include "platform/ui/FontPreload.h"
#include "platform/ui/ListAccessible.h"
#include "platform/ui/PictureLabel.h"
#include "platform/ui/UpDownControl.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

namespace {

// QComboBox has no sorted mode of its own, so MakeDropList leaves the flag on the widget under
// this name and AddString reads it back.
const char* const SortedProperty = "sizerSorted";

// Measured once per font: every control of every page, and every progress
// window, is placed with them.
DialogBuilder::BaseUnits Units(const QFont& font)
{
    static QFont* measuredFont = nullptr; // freed while the application still stands
    static DialogBuilder::BaseUnits measured{0.0, 0.0};
    // One font is remembered, not a set of them: a caller that alternates between two fonts
    // measures again at each change.
    if (measuredFont && *measuredFont == font)
        return measured;
    FontPreload::Wait();
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The horizontal unit is the mean advance over the 52 letters, kept as a fraction; rounding
    // waits until ToPixels has the final coordinate.
    measured = {metrics.horizontalAdvance(sample) / sample.size(), metrics.height()};
    if (!measuredFont) {
        measuredFont = new QFont(font);
        // Registered along with the allocation, so a later change of font, which assigns to the
        // same object, adds no second routine. Resetting the pointer also makes the cached units
        // count as unmeasured.
        qAddPostRoutine([] {
            delete measuredFont;
            measuredFont = nullptr;
        });
    } else {
        *measuredFont = font;
    }
    return measured;
}

// Breaks text into lines that fit width, at blanks, for radio texts that wrap:
// each line takes words while it fits. Shaping is the cost here, so the
// toolkit's own wrapping of the whole text guesses where each line ends, and
// only the guess and the word after it are measured on their own.
QString WrapText(const QString& text, const QFont& font, int width)
{
    // Runs of blanks collapse to one here, which lets the offsets in joined be computed from word
    // lengths alone. Empty or blank text yields no words and an empty result.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString joined = words.join(QLatin1Char(' '));
    QList<qsizetype> starts; // of each word in joined, and one past the end
    qsizetype start = 0;
    for (const QString& word : words) {
        starts << start;
        start += word.size() + 1;
    }
    // The extra entry stands where a further word would start, so run can subtract one blank for
    // the last word as for the others. "Use the default" gives 0, 4, 8, 16, and run(0, 2) takes 8
    // - 1 - 0 = 7 characters, "Use the".
    starts << joined.size() + 1;

    QList<qsizetype> guessedStarts;
    QTextLayout layout(joined, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        guessedStarts << line.textStart();
    }
    layout.endLayout();

    const QFontMetrics metrics(font);
    const auto run = [&](qsizetype first, qsizetype end) {
        return joined.mid(starts[first], starts[end] - 1 - starts[first]);
    };
    const auto fits = [&](qsizetype first, qsizetype end) {
        // Measured without the mnemonic's ampersand, which takes no room on the button. The layout
        // above did count it, one reason why its line ends are just guesses.
        return metrics.horizontalAdvance(StripMnemonic(run(first, end))) <= width;
    };
    QStringList lines;
    for (qsizetype first = 0; first < words.size();) {
        // A line holds at least one word even if that word is wider than width; otherwise first
        // would not advance and the loop would not end.
        qsizetype end = first + 1;
        while (end < words.size() && !guessedStarts.contains(starts[end]))
            ++end;
        // The guess is corrected in both directions: words are dropped while the line is too wide,
        // then added while the next one still fits.
        while (end > first + 1 && !fits(first, end))
            --end;
        while (end < words.size() && fits(first, end + 1))
            ++end;
        lines << run(first, end);
        first = end;
    }
    return lines.join(QLatin1Char('\n'));
}

// Puts the indicator of a radio whose text wraps level with its first line,
// so the text reads from the top of the button.
class TopAlignedRadioStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        if (element == SE_RadioButtonIndicator && option) {
            // With a line spacing of 20 and an indicator 14 high, the indicator starts 3 pixels
            // below the top. One taller than the line starts at the top itself, not above it.
            const int line = option->fontMetrics.lineSpacing();
            rect.moveTop(option->rect.top() + std::max(0, (line - rect.height()) / 2));
        }
        return rect;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_RadioButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The radio is drawn part by part, indicator, label, then focus frame, with rectangles
        // asked from this class, so that the raised indicator position is the one used.
        QStyleOptionButton part = *button;
        part.rect = subElementRect(SE_RadioButtonIndicator, button, widget);
        drawPrimitive(PE_IndicatorRadioButton, &part, painter, widget);
        part.rect = subElementRect(SE_RadioButtonContents, button, widget);
        drawControl(CE_RadioButtonLabel, &part, painter, widget);
        if (button->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the common base of the two option types, such as state and palette; the
            // button's own fields have no place in a focus option.
            focus.QStyleOption::operator=(*button);
            focus.rect = subElementRect(SE_RadioButtonFocusRect, button, widget);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

QStyle* TopAlignedRadio()
{
    // Shared by the wrapping radios, since setStyle does not take ownership. The application owns
    // it, and the QPointer turns null when it is deleted, so a later call makes a new one instead
    // of using a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new TopAlignedRadioStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// On a label of the dialog's own kind when it has adopted one.
QLabel* MakeLabel(const ControlTemplate& control, QWidget* dialog, QLabel* adopted)
{
    QLabel* label = adopted;
    if (label) {
        // The dialog becomes the owner here. Text, alignment, wrapping and format set earlier on
        // an adopted label are overwritten by the table's.
        label->setParent(dialog);
        label->setText(control.text);
    } else {
        label = new QLabel(control.text, dialog);
    }
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | ((control.style & ControlStyle::RightAlign) ? Qt::AlignRight : Qt::AlignLeft));
    // Keeps Qt from guessing rich text when a table text happens to look like markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* MakeEdit(const ControlTemplate& control, QWidget* dialog)
{
    auto* edit = new QLineEdit(dialog);
    // The pattern accepts empty text and rejects signs and blanks. It restrains typing, not
    // setText, so code that reads the field must still cope with an empty one.
    if (control.style & ControlStyle::Digits)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QPushButton* MakeButton(const ControlTemplate& control, const QRect& rect, QWidget* dialog)
{
    auto* button = new QPushButton(dialog);
    // Wrapping uses the button's font, which is inherited from the dialog, so the button has to
    // exist first. Eight pixels of the width stay free of text.
    button->setText((control.style & ControlStyle::Wrap) ? WrapText(control.text, button->font(), rect.width() - 8)
                                                         : control.text);
    button->setDefault(control.kind == ControlKind::DefaultButton);
    return button;
}

QRadioButton* MakeRadio(const ControlTemplate& control, const QRect& rect, QWidget* dialog)
{
    auto* radio = new QRadioButton(dialog);
    QString text = control.text;
    if (control.style & ControlStyle::Wrap) {
        // The text gets what the indicator and its gap leave over: in a rectangle 200 wide, with
        // 16 for the indicator and 6 for the gap, lines wrap at 200 - 22 - 4 = 174.
        const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio)
            + radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
        text = WrapText(text, radio->font(), rect.width() - indicator - 4);
        radio->setStyle(TopAlignedRadio());
    }
    radio->setText(text);
    return radio;
}

QLabel* MakePicture(const ControlTemplate& control, QWidget* dialog)
{
    return new PictureLabel(control.text, dialog);
}

QListWidget* MakeList(const ControlTemplate& control, QWidget* dialog)
{
    // Assistive tools see lists through their own interface from the first list on.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(ListAccessible::Factory), true);
    auto* list = new QListWidget(dialog);
    list->setSelectionMode((control.style & ControlStyle::MultiSelect) ? QAbstractItemView::MultiSelection
                                                                     : QAbstractItemView::SingleSelection);
    // A sorted list places new items itself, so a row number does not stay tied to an item as more
    // are added.
    list->setSortingEnabled(control.style & ControlStyle::Sorted);
    return list;
}

QComboBox* MakeDropList(const ControlTemplate& control, QWidget* dialog)
{
    auto* list = new QComboBox(dialog);
    list->setEditable(false);
    // Items have to go in through AddString to be kept in order; the combo box's own insert
    // functions ignore this property.
    list->setProperty(SortedProperty, bool(control.style & ControlStyle::Sorted));
    return list;
}

QFrame* MakeEtchedLine(QWidget* dialog)
{
    auto* line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Where a made control goes: its table rectangle, adjusted where the widget
// needs other room than the table's font gave it.
QRect Placed(QWidget* widget, const ControlTemplate& control, const QRect& rect)
{
    // Relies on the widget already having its text and font, because the size hints below are
    // computed from them.
    QRect placed = rect;
    if (control.kind == ControlKind::DropList) {
        // The table's height includes the opened list; the closed box is one line high.
        placed.setHeight(widget->sizeHint().height());
    } else if (control.kind == ControlKind::Radio && (control.style & ControlStyle::Wrap)) {
        // Wrapped radio texts start at the top of their rectangle.
        placed.setHeight(widget->sizeHint().height());
    } else if (control.kind == ControlKind::Static && rect.height() < 2 * widget->fontMetrics().lineSpacing()) {
        // A one-line label grows to its text rather than clipping it, as a
        // font wider than the one the table was made for needs more room.
        auto* label = static_cast<QLabel*>(widget);
        // Wrapping must be off before the size hint is asked for, or the hint could describe a
        // label folded into several lines.
        label->setWordWrap(false);
        const int width = std::max(rect.width(), label->sizeHint().width());
        placed.setHeight(std::max(rect.height(), label->sizeHint().height()));
        // A right-aligned label grows to the left so its right edge stays put: at left 100, width
        // 40, a text 52 wide moves the left edge to 100 + 40 - 52 = 88.
        if (control.style & ControlStyle::RightAlign)
            placed.setLeft(rect.left() + rect.width() - width);
        else
            placed.setWidth(width);
    } else if (control.kind == ControlKind::EtchedLine) {
        // A sunken line consists of a dark and a light row, and a thin table rectangle can round
        // to fewer than two pixels.
        placed.setHeight(std::max(rect.height(), 2));
    }
    return placed;
}

bool IsLabelled(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::ListBox || kind == ControlKind::CheckList
        || kind == ControlKind::DropList || kind == ControlKind::UpDown;
}

}

// The units are taken from the dialog's font at this moment; a font set on the dialog afterwards
// does not change the placement.
DialogBuilder::DialogBuilder(QWidget* dialog)
    : m_pDialog(dialog)
    , m_units(Units(dialog->font()))
{
}

QRect DialogBuilder::ToPixels(const QFont& font, int x, int y, int cx, int cy)
{
    return ToPixels(Units(font), x, y, cx, cy);
}

QRect DialogBuilder::ToPixels(BaseUnits units, int x, int y, int cx, int cy)
{
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. Edges are rounded, not sizes, so that neighbours meet: with units.x 6, x 1 and
    // cx 1 run from 2 to 3, where the next control starts. Rounding the width 1.5 to 2 would
    // overlap it.
    const int left = qRound(x * units.x / 4);
    const int top = qRound(y * units.y / 8);
    const int right = qRound((x + cx) * units.x / 4);
    const int bottom = qRound((y + cy) * units.y / 8);
    return QRect(left, top, right - left, bottom - top);
}

QRect DialogBuilder::ToPixels(int x, int y, int cx, int cy) const
{
    return ToPixels(m_units, x, y, cx, cy);
}

QSize DialogBuilder::DialogSize(const DialogTemplate& dialog) const
{
    return ToPixels(0, 0, dialog.cx, dialog.cy).size();
}

// Used for Static entries, where the widget must be a QLabel, and for Custom ones. A second widget
// for the same id replaces the first in the map.
void DialogBuilder::Adopt(int id, QWidget* widget)
{
    m_adopted.insert(id, widget);
}

QString DialogBuilder::ObjectName(int id)
{
    return QLatin1String("control") + QString::number(id);
}

// The builder lives inside this call, so nothing can be adopted: a table with Custom entries needs
// a builder of its own and a call to Build. Call this before showing the window, since changing
// window flags hides it.
QHash<int, QWidget*> DialogBuilder::BuildWindow(QWidget* window, const DialogTemplate& dialog)
{
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(dialog.caption);
    DialogBuilder builder(window);
    QHash<int, QWidget*> controls = builder.Build(dialog);
    window->setFixedSize(builder.DialogSize(dialog));
    return controls;
}

QHash<int, QWidget*> DialogBuilder::Build(const DialogTemplate& dialog)
{
    QHash<int, QWidget*> controls;
    QWidget* previous = nullptr;
    QLabel* pendingLabel = nullptr;
    QString pendingName;
    QButtonGroup* group = nullptr;
    QList<QWidget*> groupBoxes;
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = Make(control, previous);
        // Entries with a negative id are built and placed but cannot be looked up. If an id occurs
        // twice, the hash keeps the later widget, though both are in the dialog.
        if (control.id >= 0) {
            widget->setObjectName(ObjectName(control.id));
            controls.insert(control.id, widget);
        }
        const QString label = StripMnemonic(control.text);
        // The first match wins: the entry's own name, then for an up-down the name of the control
        // before it, then the preceding label, then the control's own text. For "&Rate:", an edit
        // and an up-down, both fields are named "Rate:". A picture's text is left out.
        if (!control.accessibleName.isEmpty())
            widget->setAccessibleName(control.accessibleName);
        else if (control.kind == ControlKind::UpDown && previous)
            widget->setAccessibleName(previous->accessibleName());
        else if (IsLabelled(control.kind) && !pendingName.isEmpty())
            widget->setAccessibleName(pendingName);
        else if (!label.isEmpty() && control.kind != ControlKind::Picture)
            widget->setAccessibleName(label);
        if (!control.accessibleDescription.isEmpty())
            widget->setAccessibleDescription(control.accessibleDescription);

        if (control.kind == ControlKind::Radio) {
            // All radios have the dialog as parent, so without separate groups Qt would make them
            // one exclusive set. A group runs until a radio with the Group style; other kinds of
            // control in between do not end it.
            if (!group || (control.style & ControlStyle::Group)) {
                group = new QButtonGroup(widget->parent());
                group->setExclusive(true);
            }
            group->addButton(static_cast<QRadioButton*>(widget), control.id);
        }
        if (control.kind == ControlKind::GroupBox)
            groupBoxes << widget;

        // An up-down follows its edit and must not take the label's mnemonic from it.
        if (IsLabelled(control.kind) && pendingLabel && control.kind != ControlKind::UpDown)
            pendingLabel->setBuddy(widget);
        // A label serves the entry right after it. An up-down leaves this state alone, other
        // controls drop the pending label, and the pending name survives lists only, so a button
        // between two lists leaves the second without it.
        if (control.kind == ControlKind::Static || control.kind == ControlKind::GroupBox) {
            pendingLabel = control.kind == ControlKind::Static ? static_cast<QLabel*>(widget) : nullptr;
            pendingName = label;
        } else if (control.kind != ControlKind::UpDown) {
            pendingLabel = nullptr;
            // A group box names every list inside it until the next label.
            if (control.kind != ControlKind::CheckList && control.kind != ControlKind::ListBox)
                pendingName.clear();
        }
        previous = widget;
    }
    // Frames stay beneath the controls they surround.
    for (QWidget* box : std::as_const(groupBoxes))
        box->lower();
    return controls;
}

QWidget* DialogBuilder::Make(const ControlTemplate& control, QWidget* previous)
{
    const QRect rect = ToPixels(control.x, control.y, control.cx, control.cy);
    QWidget* widget = Create(control, rect, previous);
    // Creation comes before placement because Placed asks the finished widget for its size hint.
    widget->setGeometry(Placed(widget, control, rect));
    if (control.style & ControlStyle::Disabled)
        widget->setEnabled(false);
    return widget;
}

QWidget* DialogBuilder::Create(const ControlTemplate& control, const QRect& rect, QWidget* previous)
{
    switch (control.kind) {
    case ControlKind::Static: {
        auto* adopted = qobject_cast<QLabel*>(m_adopted.value(control.id));
        // The cast gives null both for no adopted widget and for one that is not a label; the
        // assertion lets the first case pass and stops at the second.
        Q_ASSERT(adopted || !m_adopted.contains(control.id));
        return MakeLabel(control, m_pDialog, adopted);
    }
    case ControlKind::Edit:
        return MakeEdit(control, m_pDialog);
    case ControlKind::Button:
    case ControlKind::DefaultButton:
        return MakeButton(control, rect, m_pDialog);
    case ControlKind::Radio:
        return MakeRadio(control, rect, m_pDialog);
    case ControlKind::GroupBox:
        return new QGroupBox(control.text, m_pDialog);
    case ControlKind::Picture:
        return MakePicture(control, m_pDialog);
    case ControlKind::ListBox:
    case ControlKind::CheckList:
        return MakeList(control, m_pDialog);
    case ControlKind::DropList:
        return MakeDropList(control, m_pDialog);
    case ControlKind::UpDown: {
        auto* upDown = new UpDownControl(m_pDialog);
        // The buddy is the entry directly before this one in the table; the cast yields null if
        // that is not a line edit.
        upDown->SetBuddy(qobject_cast<QLineEdit*>(previous));
        return upDown;
    }
    case ControlKind::EtchedLine:
        return MakeEtchedLine(m_pDialog);
    case ControlKind::Placeholder: {
        auto* placeholder = new QWidget(m_pDialog);
        // An explicit hide keeps it hidden when the dialog is shown, while its geometry and its
        // entry in the hash remain available.
        placeholder->hide();
        return placeholder;
    }
    case ControlKind::Custom: {
        QWidget* widget = m_adopted.value(control.id);
        Q_ASSERT(widget);
        // Reparenting passes ownership to the dialog, which deletes the widget with its other
        // children.
        widget->setParent(m_pDialog);
        return widget;
    }
    }
    // Every case above returns, so arriving here is undefined behaviour: a new ControlKind needs
    // its own case.
    Q_UNREACHABLE();
}

int AddString(QComboBox* list, const QString& text)
{
    int position = list->count();
    if (list->property(SortedProperty).toBool()) {
        position = 0;
        // Equal texts go after those already there: adding "pear" to "apple", "Pear" returns 2.
        // The scan expects the list to be in order already, and an insertion shifts the positions
        // returned earlier for later items.
        while (position < list->count() && QString::compare(list->itemText(position), text, Qt::CaseInsensitive) <= 0)
            ++position;
    }
    list->insertItem(position, text);
    return position;
}

void OnRadioChosen(QRadioButton* radio, QObject* context, const std::function<void()>& chosen)
{
    // Clicking an unchecked radio runs chosen twice, through toggled and then clicked; clicking a
    // checked one runs it once, and checking it from code does so through toggled alone. So chosen
    // must bear repetition. The connections end when context is destroyed.
    QObject::connect(radio, &QRadioButton::clicked, context, chosen);
    QObject::connect(radio, &QRadioButton::toggled, context, [chosen](bool checked) {
        if (checked)
            chosen();
    });
}

QString StripMnemonic(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString stripped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the ampersand and takes the next character as it is, so a doubled one leaves one:
        // "Save && E&xit" becomes "Save & Exit". An ampersand at the very end has nothing to mark
        // and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        stripped += text.at(i);
    }
    return stripped;
}
