/*
 * Answers what a screen reader asks about one QAction shown in a menu bar or a menu. The answers
 * are read afresh from the action and, for parent, place and focus, from the widget that owner()
 * finds. mark() and isMenuEntry() agree through a property set on the action, and doAction()
 * carries out only what actionNames() offers at that moment.
 */
#include "menu_entry_accessible.h"
#include "platform/accessibility.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {
namespace {

const char* const menuEntryProperty = "platformMenuEntry";

} // namespace

MenuEntryAccessible::MenuEntryAccessible(QAction* action)
    : ActionAccessible(action)
{
}

void MenuEntryAccessible::mark(QAction* action) { action->setProperty(menuEntryProperty, true); }

bool MenuEntryAccessible::isMenuEntry(QObject* object)
{
    // A null object fails the cast before its property is read, and an unmarked action yields an
    // invalid QVariant, which counts as false.
    return qobject_cast<QAction*>(object) && object->property(menuEntryProperty).toBool();
}

QAction* MenuEntryAccessible::action() const { return static_cast<QAction*>(object()); }

QWidget* MenuEntryAccessible::owner() const
{
    // An action can be attached to several objects; the first menu bar or menu wins. Without one
    // the entry has no parent, an empty rectangle and the invisible state.
    for (QObject* shown : action()->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(shown) || qobject_cast<QMenu*>(shown))
            return static_cast<QWidget*>(shown);
    }
    return nullptr;
}

QAccessibleInterface* MenuEntryAccessible::parent() const
{
    QWidget* menu = owner();
    return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
}

QAccessibleInterface* MenuEntryAccessible::child(int index) const
{
    QMenu* sub = action()->menu<QMenu*>();
    return index == 0 && sub ? QAccessible::queryAccessibleInterface(sub) : nullptr;
}

int MenuEntryAccessible::childCount() const { return action()->menu<QMenu*>() ? 1 : 0; }

int MenuEntryAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    QMenu* sub = action()->menu<QMenu*>();
    return child && sub && child->object() == sub ? 0 : -1;
}

QString MenuEntryAccessible::text(QAccessible::Text t) const
{
    // The menu model writes a shortcut after a tab.
    const QString shown = action()->text();
    // For "&Open\tCtrl+O" this is 5, so the name is made from "&Open" and the accelerator is
    // "Ctrl+O". Without a tab it is -1, and left(-1) keeps the whole text.
    const qsizetype tab = shown.indexOf(QLatin1Char('\t'));
    switch (t) {
    case QAccessible::Name:
        return readableCaption(shown.left(tab));
    case QAccessible::Accelerator:
        return tab < 0 ? QString() : shown.mid(tab + 1);
    default:
        return {};
    }
}

QRect MenuEntryAccessible::rect() const
{
    QRect place;
    QWidget* menu = owner();
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        place = bar->actionGeometry(action());
    else if (auto* popup = qobject_cast<QMenu*>(menu))
        place = popup->actionGeometry(action());
    // actionGeometry() is relative to the menu, while a screen reader works in screen coordinates.
    return menu && place.isValid() ? QRect(menu->mapToGlobal(place.topLeft()), place.size()) : QRect();
}

QAccessible::Role MenuEntryAccessible::role() const
{
    return action()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuEntryAccessible::state() const
{
    QAccessible::State state;
    QWidget* menu = owner();
    state.invisible = !action()->isVisible() || !menu || !menu->isVisible();
    state.disabled = !action()->isEnabled() || action()->isSeparator();
    // Reads the flag set just before, so the order matters; a separator is thus not focusable
    // either.
    state.focusable = !state.disabled;
    state.checkable = action()->isCheckable();
    state.checked = action()->isChecked();
    state.hasPopup = action()->menu<QMenu*>() != nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        state.focused = bar->activeAction() == action();
    else if (auto* popup = qobject_cast<QMenu*>(menu))
        state.focused = popup->activeAction() == action();
    return state;
}

QStringList MenuEntryAccessible::actionNames() const
{
    if (!action()->isEnabled() || action()->isSeparator())
        return {};
    return {action()->menu<QMenu*>() ? showMenuAction() : pressAction()};
}

void MenuEntryAccessible::doAction(const QString& actionName)
{
    if (!actionNames().contains(actionName))
        return;
    if (actionName == pressAction()) {
        action()->trigger();
        return;
    }
    // Not null here: an entry that passed the check above without being asked to press has a
    // submenu. Asking again while it is open closes it.
    QMenu* sub = action()->menu<QMenu*>();
    if (sub->isVisible()) {
        sub->hide();
        return;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(owner()))
        bar->setActiveAction(action());
    else if (auto* popup = qobject_cast<QMenu*>(owner()))
        popup->setActiveAction(action());
}

} // namespace platform
