/*
 * Lets screen readers perceive and press the controls drawn on a Surface. A control's interface is
 * made on first demand by of(), registered with Qt under an id kept in the control, and detached
 * by release() when the control is destroyed. Changes pass through announce(), which filters by
 * visibility and sends events to the optional listener and to Qt. A message control that is shown
 * can also lend its name, as a description, to the widget with the keyboard; one shared ToldFocus
 * record holds what to put back afterwards.
 */
#include "graphic_control_accessible.h"
#include "platform/accessibility.h"
#include "platform/guard.h"
#include "platform/surface.h"
#include "surface_accessible.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

std::function<void(QAccessibleEvent&)>& announcementListener()
{
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

// The control with the keyboard, while it carries a message's name as its
// description, and what it carried before.
struct ToldFocus {
    // Turns null if the widget is destroyed first, so untell() then has nothing to restore.
    QPointer<QWidget> widget;
    // Serves only to compare identities; release() clears the record before the control is gone.
    const GraphicControl* message = nullptr;
    // Kept to tell whether the widget's description is still the one set here.
    QString told;
    QString before;
};

ToldFocus& toldFocus()
{
    static ToldFocus told;
    return told;
}

// Null withdraws whichever message is being told. A given message withdraws only itself, so hiding
// an older one leaves a newer one in place.
void untell(const GraphicControl* message)
{
    ToldFocus& told = toldFocus();
    if (!told.message || (message && told.message != message))
        return;
    // A description the program set meanwhile is left alone.
    if (told.widget && told.widget->accessibleDescription() == told.told)
        told.widget->setAccessibleDescription(told.before);
    told = ToldFocus();
}

void tellFocus(const GraphicControl& message, const std::function<void(QAccessibleEvent&)>& listener)
{
    // The earlier message is withdrawn first, so that the description saved below is the widget's
    // own. With "Amount" replaced by "Too large" and then by "Empty", the saved text is still
    // "Amount".
    untell(nullptr);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || message.accessibleName().isEmpty())
        return;
    ToldFocus& told = toldFocus();
    told = {focus, &message, message.accessibleName(), focus->accessibleDescription()};
    // Qt sends the change on to a screen reader itself.
    focus->setAccessibleDescription(told.told);
    // The listener is not part of Qt's delivery, so it gets an event of its own.
    if (listener) {
        QAccessibleEvent change(focus, QAccessible::DescriptionChanged);
        listener(change);
    }
}

} // namespace

void setAnnouncementListener(std::function<void(QAccessibleEvent&)> listener)
{
    announcementListener() = std::move(listener);
}

QAccessibleInterface* GraphicControlAccessible::of(GraphicControl& control)
{
    // The stored id leads back to the same interface, so a control keeps one identity for the
    // screen reader.
    if (QAccessibleInterface* known = control.accessibleId_ ? QAccessible::accessibleInterface(control.accessibleId_) : nullptr)
        return known;
    auto* made = new GraphicControlAccessible(control);
    // From here Qt's registry owns the interface, which is why release() deletes it through
    // QAccessible.
    control.accessibleId_ = QAccessible::registerAccessibleInterface(made);
    return made;
}

void GraphicControlAccessible::release(GraphicControl& control)
{
    untell(&control);
    if (!control.accessibleId_)
        return;
    // A null control_ is what the interface's methods test for before they touch the control.
    if (auto* iface = static_cast<GraphicControlAccessible*>(QAccessible::accessibleInterface(control.accessibleId_)))
        iface->control_ = nullptr;
    QAccessible::deleteAccessibleInterface(control.accessibleId_);
    // With the id at zero, a second release returns early.
    control.accessibleId_ = 0;
}

void GraphicControlAccessible::announce(GraphicControl& control, QAccessible::Event event)
{
    // Nobody listens: no interface is made and nothing sent.
    const auto& listener = announcementListener();
    if (!listener && !QAccessible::isActive())
        return;
    // Shared by the control itself and by those it covers. The control's own event goes out before
    // the focused widget's description changes.
    auto send = [&](GraphicControl& changed, QAccessible::Event type) {
        QAccessibleEvent change(of(changed), type);
        if (listener)
            listener(change);
        QAccessible::updateAccessibility(&change);
        if (changed.toldToFocus() && type == QAccessible::ObjectShow)
            tellFocus(changed, listener);
        else if (changed.toldToFocus() && type == QAccessible::ObjectHide)
            untell(&changed);
    };
    const Surface& surface = control.surface();
    // Changes such as a new name matter only while the control can be seen. Show and hide need the
    // longer path below, since they can also alter what is seen of other controls.
    if (event != QAccessible::ObjectShow && event != QAccessible::ObjectHide) {
        if (control.visible() && inView(surface, control))
            send(control, event);
        return;
    }
    // A control shown or hidden under an opaque one was never seen.
    if (inView(surface, control))
        send(control, event);
    // A control that is not opaque leaves those beneath it in view, so their state does not
    // change.
    if (!control.opaque())
        return;
    // What lies wholly under an opaque control goes out of view as it is
    // shown, and comes back as it is hidden.
    const bool shown = event == QAccessible::ObjectShow;
    // The list runs from the bottom of the drawing order upwards, so reaching the control itself
    // ends the search: the rest lie above it.
    for (const auto& below : surface.controls()) {
        if (below.get() == &control)
            break;
        // Partial cover does not count: under an opaque control at (0, 0) sized 100 by 40, one at
        // (10, 10) sized 20 by 20 qualifies, but sized 20 by 40 it sticks out and is skipped.
        if (!below->visible() || !control.bounds().contains(below->bounds()))
            continue;
        // The covered control gets the opposite event: showing the cover hides it, hiding the
        // cover shows it again.
        if (shown ? inView(surface, *below, &control) : inView(surface, *below))
            send(*below, shown ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    }
}

QWindow* GraphicControlAccessible::window() const
{
    // The handle belongs to the top-level window around the surface and is null until Qt has
    // created the native window.
    return control_ ? control_->surface().window()->windowHandle() : nullptr;
}

QAccessibleInterface* GraphicControlAccessible::parent() const
{
    return control_ ? QAccessible::queryAccessibleInterface(&control_->surface()) : nullptr;
}

QString GraphicControlAccessible::text(QAccessible::Text t) const
{
    if (!control_)
        return {};
    switch (t) {
    case QAccessible::Name: return control_->accessibleName();
    case QAccessible::Description: return control_->accessibleDescription();
    default: return {};
    }
}

QRect GraphicControlAccessible::rect() const
{
    if (!control_)
        return {};
    const QRect bounds = control_->bounds();
    // Qt expects screen coordinates, while bounds are relative to the surface. Mapping the corner
    // is enough, as the size stays the same.
    return QRect(control_->surface().mapToGlobal(bounds.topLeft()), bounds.size());
}

QAccessible::Role GraphicControlAccessible::role() const
{
    return control_ ? control_->accessibleRole() : QAccessible::NoRole;
}

QAccessible::State GraphicControlAccessible::state() const
{
    QAccessible::State state;
    if (!control_) {
        // Tells a client that still holds this interface that the control behind it is gone.
        state.invalid = true;
        return state;
    }
    const Surface& surface = control_->surface();
    // A control shrunk to zero width or height counts as invisible even while visible() is true.
    state.invisible = !control_->visible() || control_->width() <= 0 || control_->height() <= 0
        || !surface.isVisible();
    // Concerns position alone: on a surface 200 wide, a control starting at x = 200 is offscreen
    // though it may be visible.
    state.offscreen = !control_->bounds().intersects(surface.rect());
    state.readOnly = role() == QAccessible::StaticText;
    return state;
}

QStringList GraphicControlAccessible::actionNames() const
{
    // Offered under the same condition that doAction() checks, so a control without a click
    // handler lists no action.
    if (control_ && control_->onClick)
        return {pressAction()};
    return {};
}

void GraphicControlAccessible::doAction(const QString& actionName)
{
    if (!control_ || actionName != pressAction() || !control_->onClick)
        return;
    // As a click, after the screen reader has its answer: a handler may open
    // a modal box. A control hidden meanwhile takes no click.
    GraphicControl* control = control_;
    QMetaObject::invokeMethod(&control->surface(), [control] {
        if (control->visible() && control->onClick)
            guarded(control->onClick);
    }, Qt::QueuedConnection);
}

// ---- the parts of GraphicControl that serve screen readers ----

GraphicControl::~GraphicControl() { GraphicControlAccessible::release(*this); }

void GraphicControl::setAccessibleName(const QString& name)
{
    // Setting the same name again sends no event, so a screen reader does not repeat itself.
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    // The new name is stored before the event goes out, because a listener may ask for it while
    // handling the event.
    announce(QAccessible::NameChanged);
}

void GraphicControl::setAccessibleDescription(const QString& text)
{
    if (text == accessibleDescription_)
        return;
    accessibleDescription_ = text;
    announce(QAccessible::DescriptionChanged);
}

QAccessible::Role GraphicControl::accessibleRole() const
{
    // Worked out on each call, so the role follows the handler as it is set or removed.
    return onClick ? QAccessible::Button : QAccessible::Graphic;
}

// A label stays static text even with a click handler, and state() therefore reports it as
// read-only; the press action is still offered.
QAccessible::Role Label::accessibleRole() const { return QAccessible::StaticText; }

void GraphicControl::announce(QAccessible::Event event) { GraphicControlAccessible::announce(*this, event); }

} // namespace platform
