#pragma once
#include "action_accessible.h"

#include <QAccessibleObject>

class QAction;
class QWidget;

namespace platform {

// An entry of a main menu as a screen reader reads it: the caption without
// its access-letter mark and padding blanks, which the menu bar still shows.
// Otherwise it answers as Qt's own menu entries do.
class MenuEntryAccessible : public ActionAccessible<QAccessibleObject> {
public:
    explicit MenuEntryAccessible(QAction* action);

    // Marks an action of a main menu; only those are read this way.
    static void mark(QAction* action);
    static bool isMenuEntry(QObject* object);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAction* action() const;
    // The menu bar or menu that shows the entry.
    QWidget* owner() const;
};

} // namespace platform
