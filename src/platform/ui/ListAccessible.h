#pragma once

#include <QAccessibleWidget>
#include <QList>

class QListWidget;

// What assistive tools see of a list box: the list and its lines as its
// children. The toolkit's own view of item lists reports a list on a hidden
// page as showing and turns a line's toggle into a change of selection; here
// a list follows its widget's visibility and a toggle does what the space bar
// does (see ListItemAccessible).
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QListWidget* list);
    ~ListAccessible() override;

    // For QAccessible::installFactory: an interface for every QListWidget.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QListWidget* List() const;

    // One registered interface per line position, made when first asked for;
    // the toolkit's registry owns them until the list goes.
    mutable QList<QAccessible::Id> m_lineIds;
};
