/*
 * Speaks for one row of a list to assistive tools, looking the item up by row number on each call,
 * so no pointer to a deleted item is kept. Once the row is gone, isValid() is false and text and
 * rectangle are empty. Role, state and the toggle action are worked out afresh from the item and
 * its list, so they follow changes without being told.
 */
#include "platform/ui/ListItemAccessible.h"

#include <QListWidget>
#include <QWidget>
#include <QWindow>

ListItemAccessible::ListItemAccessible(QListWidget* list, int row)
    : m_list(list)
    , m_row(row)
{
}

QListWidgetItem* ListItemAccessible::Item() const
{
    // Null covers both a list that is gone and a row past its end; callers test only this result.
    return m_list ? m_list->item(m_row) : nullptr;
}

bool ListItemAccessible::UserChecks() const
{
    // Lines are user-checkable by default; only those that show a mark have one.
    const QListWidgetItem* item = Item();
    return item && (item->flags() & Qt::ItemIsUserCheckable) && item->data(Qt::CheckStateRole).isValid();
}

bool ListItemAccessible::isValid() const
{
    return Item() != nullptr;
}

QObject* ListItemAccessible::object() const
{
    // List items are not QObjects, so window() and parent() go through the list instead.
    return nullptr;
}

QWindow* ListItemAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* ListItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_list.data());
}

QAccessibleInterface* ListItemAccessible::child(int) const
{
    return nullptr;
}

int ListItemAccessible::childCount() const
{
    return 0;
}

int ListItemAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString ListItemAccessible::text(QAccessible::Text t) const
{
    const QListWidgetItem* item = Item();
    return item && t == QAccessible::Name ? item->text() : QString();
}

void ListItemAccessible::setText(QAccessible::Text, const QString&)
{
}

QRect ListItemAccessible::rect() const
{
    const QListWidgetItem* item = Item();
    if (!item)
        return {};
    // visualItemRect() counts from the viewport's corner, inside the list's frame, so the viewport
    // does the mapping to the screen.
    const QRect rect = m_list->visualItemRect(item);
    return QRect(m_list->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

QAccessible::Role ListItemAccessible::role() const
{
    // A line the user checks is announced as a check box, so that its mark is read out set or not.
    return UserChecks() ? QAccessible::CheckBox : QAccessible::ListItem;
}

QAccessible::State ListItemAccessible::state() const
{
    QAccessible::State state;
    const QListWidgetItem* item = Item();
    if (!item) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_list->isVisible();
    // A line scrolled out of view is offscreen but not invisible; a line of a hidden list is both.
    state.offscreen = state.invisible || !m_list->viewport()->rect().intersects(m_list->visualItemRect(item));
    state.disabled = !m_list->isEnabled() || !(item->flags() & Qt::ItemIsEnabled);
    state.focusable = true;
    state.focused = m_list->hasFocus() && m_list->currentItem() == item;
    state.selectable = m_list->selectionMode() != QAbstractItemView::NoSelection;
    state.selected = item->isSelected();
    // A line can show a check mark that only the program sets.
    if (item->data(Qt::CheckStateRole).isValid()) {
        state.checkable = true;
        // A partially checked line is reported as not checked.
        state.checked = item->checkState() == Qt::Checked;
    }
    return state;
}

void* ListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a bare pointer and takes it for the action interface, so it must point at
    // that base, whose address can differ from this.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList ListItemAccessible::actionNames() const
{
    return state().disabled ? QStringList() : QStringList{toggleAction()};
}

void ListItemAccessible::doAction(const QString& actionName)
{
    QListWidgetItem* item = Item();
    // A tool may use an action name it fetched earlier, so the row and its enabled state are
    // tested again here.
    if (actionName != toggleAction() || !item || state().disabled)
        return;
    // A user's check mark comes before selection: unchecked or partially checked becomes checked,
    // checked becomes unchecked, and the list's itemChanged signal lets ListAccessible announce
    // it. Without one, a MultiSelection list flips this line alone, and in other modes the line
    // becomes the current one.
    if (UserChecks())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    else if (m_list->selectionMode() == QAbstractItemView::MultiSelection)
        item->setSelected(!item->isSelected());
    else
        m_list->setCurrentItem(item);
}

QStringList ListItemAccessible::keyBindingsForAction(const QString& actionName) const
{
    return actionName == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList();
}
