/*
 * Presents a drawing surface's graphic controls and windowed widgets to a screen reader as one
 * list of children. The controls come first, in drawing order, then the widgets; childCount(),
 * child() and indexOfChild() must all keep to that numbering. Both lists are gathered anew on each
 * call, so an index may shift once something is shown, hidden, moved or renamed.
 */
#include "surface_accessible.h"
#include "graphic_control_accessible.h"
#include "platform/graphic_controls.h"

namespace platform {

SurfaceAccessible::SurfaceAccessible(Surface* surface)
    : QAccessibleWidget(surface, QAccessible::Client)
{
}

// Does not look at the control's own visible(); offeredControls() tests that beside it.
bool inView(const Surface& surface, const GraphicControl& control, const GraphicControl* ignoring)
{
    const QRect bounds = control.bounds();
    if (bounds.isEmpty() || !bounds.intersects(surface.rect()) || control.accessibleName().isEmpty())
        return false;
    const auto& controls = surface.controls();
    auto it = controls.begin();
    while (it != controls.end() && it->get() != &control)
        ++it;
    // Starts just after the control, since only later ones are drawn over it. A single cover must
    // contain the whole bounds: two opaque halves side by side leave the control in view.
    for (it = it == controls.end() ? it : it + 1; it != controls.end(); ++it) {
        const GraphicControl* above = it->get();
        if (above != ignoring && above->visible() && above->bounds().contains(bounds) && above->opaque())
            return false;
    }
    return true;
}

std::vector<GraphicControl*> SurfaceAccessible::offeredControls() const
{
    std::vector<GraphicControl*> offered;
    for (const auto& control : surface()->controls()) {
        if (control->visible() && inView(*surface(), *control))
            offered.push_back(control.get());
    }
    return offered;
}

std::vector<QWidget*> SurfaceAccessible::offeredWidgets() const
{
    std::vector<QWidget*> offered;
    for (QObject* child : surface()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // isHidden() concerns the widget itself, so its children still count while the surface is
        // not yet on screen.
        if (widget && !widget->isWindow() && !widget->isHidden())
            offered.push_back(widget);
    }
    return offered;
}

int SurfaceAccessible::childCount() const
{
    return int(offeredControls().size() + offeredWidgets().size());
}

QAccessibleInterface* SurfaceAccessible::child(int index) const
{
    if (index < 0)
        return nullptr;
    const auto controls = offeredControls();
    if (std::size_t(index) < controls.size())
        return GraphicControlAccessible::of(*controls[index]);
    const auto widgets = offeredWidgets();
    // With 3 controls and 2 widgets, index 4 gives 1, the second widget, and index 5 gives 2,
    // which is past the end and answers null.
    const std::size_t w = std::size_t(index) - controls.size();
    return w < widgets.size() ? QAccessible::queryAccessibleInterface(widgets[w]) : nullptr;
}

int SurfaceAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const auto controls = offeredControls();
    // A graphic control's interface has a null object(), so it is told by its type and matched by
    // its control.
    if (auto* graphic = dynamic_cast<const GraphicControlAccessible*>(child)) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i] == graphic->control())
                return int(i);
        }
        return -1;
    }
    const auto widgets = offeredWidgets();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i] == child->object())
            return int(controls.size() + i);
    }
    return -1;
}

QAccessibleInterface* SurfaceAccessible::childAt(int x, int y) const
{
    const QPoint local = surface()->mapFromGlobal(QPoint(x, y));
    // Windowed controls lie above every graphic control; the last made on top.
    const auto widgets = offeredWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if ((*it)->geometry().contains(local))
            return QAccessible::queryAccessibleInterface(*it);
    }
    const auto controls = offeredControls();
    // Goes backwards so that where two controls overlap, the one drawn last answers.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->bounds().contains(local))
            return GraphicControlAccessible::of(**it);
    }
    return nullptr;
}

} // namespace platform
