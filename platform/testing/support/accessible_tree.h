#pragma once
// Reads a window's accessible tree as a screen reader does: through Qt's own
// interfaces, from the window down. Header-only, for the programs' tests.
#include "platform/accessibility.h"

#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace accessible_tree {

inline QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

inline QString name(QAccessibleInterface* node) { return node ? node->text(QAccessible::Name) : QString(); }

inline bool shown(QAccessibleInterface* node) { return node && node->isValid() && !node->state().invisible; }

// The names of a node's children, in order.
inline QStringList childNames(QAccessibleInterface* parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list << name(parent->child(i));
    return list;
}

// Visits every node below `root` depth first, each child before its next
// sibling. Where a child does not lead back to its parent (a screen reader
// would lose its place), the fault is added to `faults`.
inline void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit,
                 QStringList* faults = nullptr)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) {
            if (faults)
                *faults << QStringLiteral("no child %1 of \"%2\"").arg(i).arg(name(root));
            continue;
        }
        if (faults && (root->indexOfChild(child) != i || !child->parent()
                       || QAccessible::uniqueId(child->parent()) != QAccessible::uniqueId(root)))
            *faults << QStringLiteral("\"%1\" does not lead back to \"%2\"").arg(name(child), name(root));
        visit(child);
        walk(child, visit, faults);
    }
}

// Every shown node below the window's root with this role, in tree order.
inline QList<QAccessibleInterface*> shownWithRole(QWidget* window, QAccessible::Role role)
{
    QList<QAccessibleInterface*> found;
    walk(of(window), [&](QAccessibleInterface* node) {
        if (node->role() == role && shown(node))
            found << node;
    });
    return found;
}

inline QStringList names(const QList<QAccessibleInterface*>& nodes)
{
    QStringList list;
    for (QAccessibleInterface* node : nodes)
        list << name(node);
    return list;
}

// The first shown node with this name (and role, when given); null if none.
inline QAccessibleInterface* find(QWidget* window, const QString& wanted, QAccessible::Role role = QAccessible::NoRole)
{
    QAccessibleInterface* hit = nullptr;
    walk(of(window), [&](QAccessibleInterface* node) {
        if (!hit && shown(node) && name(node) == wanted && (role == QAccessible::NoRole || node->role() == role))
            hit = node;
    });
    return hit;
}

// The accessible name of a widget as a screen reader hears it.
inline QString nameOf(QWidget* widget) { return name(of(widget)); }

inline QStringList faults(QWidget* window)
{
    QStringList found;
    walk(of(window), [](QAccessibleInterface*) {}, &found);
    return found;
}

// Records what the graphic controls tell a listening screen reader: each
// event's type and the name of its object at the time it was sent.
class EventLog {
public:
    EventLog()
    {
        platform::setAnnouncementListener([this](QAccessibleEvent& event) {
            events.emplace_back(event.type(), name(event.accessibleInterface()));
        });
    }
    ~EventLog() { platform::setAnnouncementListener(nullptr); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Names of the objects that sent this event, in order.
    QStringList namesOf(QAccessible::Event type) const
    {
        QStringList list;
        for (const auto& [t, n] : events) {
            if (t == type)
                list << n;
        }
        return list;
    }
    void clear() { events.clear(); }

    std::vector<std::pair<QAccessible::Event, QString>> events;
};

} // namespace accessible_tree
