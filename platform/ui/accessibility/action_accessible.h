#pragma once
#include <QAccessibleInterface>

namespace platform {

// What our accessible objects that a screen reader can act on share: the
// actions are their one interface beyond the object's own, and none of them
// has a key binding to tell.
template <class Base>
class ActionAccessible : public Base, public QAccessibleActionInterface {
public:
    using Base::Base;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

} // namespace platform
