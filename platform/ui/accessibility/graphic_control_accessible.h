#pragma once
#include "action_accessible.h"
#include "platform/graphic_controls.h"

namespace platform {

// A graphic control as a screen reader sees it: a child of its surface with
// the control's name and role, and the press action where a click does
// something. Made when first asked for, removed with the control.
class GraphicControlAccessible : public ActionAccessible<QAccessibleInterface> {
public:
    // The control's interface, made and registered on first use.
    static QAccessibleInterface* of(GraphicControl& control);
    // Called as the control goes.
    static void release(GraphicControl& control);
    // Sends a change to a listening screen reader.
    static void announce(GraphicControl& control, QAccessible::Event event);

    bool isValid() const override { return control_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    GraphicControl* control() const { return control_; }

private:
    explicit GraphicControlAccessible(GraphicControl& control) : control_(&control) {}

    GraphicControl* control_;
};

} // namespace platform
