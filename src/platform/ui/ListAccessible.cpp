/*
 * Presents a QListWidget to assistive tools by making one line interface per row on demand and
 * keeping its registry id at the index of the row. Lookups by point, by focus and by changed item
 * all go through child(), so a row asked for again gives the same object. An id stands for a
 * position, not for an item: after lines are inserted or removed, the interface speaks for
 * whatever item is now at that row.
 */
#include "platform/ui/ListAccessible.h"

#include "platform/ui/ListItemAccessible.h"

#include <QListWidget>

ListAccessible::ListAccessible(QListWidget* list)
    : QAccessibleWidget(list, QAccessible::List)
{
    // A check mark set by key, click or assistive tool is announced on its line.
    QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem* item) {
        // child() below would register an interface for the row, wasted work while no tool
        // listens.
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        // The event's state tells which states changed, not their new values, so checked is set
        // for a line just unchecked too.
        changed.checked = true;
        QAccessibleStateChangeEvent event(child(List()->row(item)), changed);
        QAccessible::updateAccessibility(&event);
    });
}

ListAccessible::~ListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_lineIds)) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* ListAccessible::Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QListWidget") && object && object->isWidgetType())
        return new ListAccessible(static_cast<QListWidget*>(object));
    return nullptr;
}

QListWidget* ListAccessible::List() const
{
    return static_cast<QListWidget*>(widget());
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    const QPoint point = List()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = List()->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    if (index < 0 || index >= List()->count())
        return nullptr;
    // New slots hold 0, the mark of a row not asked for yet: with no ids so far, child(4) makes
    // five slots and registers only the last.
    if (index >= m_lineIds.size())
        m_lineIds.resize(index + 1, 0);
    if (!m_lineIds.at(index))
        m_lineIds[index] = QAccessible::registerAccessibleInterface(new ListItemAccessible(List(), index));
    return QAccessible::accessibleInterface(m_lineIds.at(index));
}

int ListAccessible::childCount() const
{
    return List()->count();
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Searches only interfaces already made. After removals there can be more ids than lines,
    // hence both bounds.
    for (int i = 0; i < m_lineIds.size() && i < List()->count(); ++i) {
        if (m_lineIds.at(i) && QAccessible::accessibleInterface(m_lineIds.at(i)) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* ListAccessible::focusChild() const
{
    if (List()->hasFocus() && List()->currentRow() >= 0)
        return child(List()->currentRow());
    return nullptr;
}
