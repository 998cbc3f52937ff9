/*
 * Turns a widget's raw Qt events into two optional callbacks. The filter watches the control for
 * focus and the click area for the mouse, and pressed_ links a press to its release.
 * movedWithinWindow sorts the focus reasons that onEnter hands over.
 */
#include "control_events.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>
#include <platform/guard.h>

ControlEvents::ControlEvents(QWidget* control, QWidget* clickArea)
    : QObject(control), control_(control), clickArea_(clickArea ? clickArea : control)
{
    control_->installEventFilter(this);
    if (clickArea_ != control_)
        clickArea_->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && event->type() == QEvent::FocusIn && onEnter) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        platform::guarded([&] { onEnter(reason); });
    }
    if (watched == clickArea_) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = pressed_ && mouse->button() == Qt::LeftButton
                && clickArea_->rect().contains(mouse->position().toPoint());
            pressed_ = false;
            if (click && onClick)
                platform::guarded(onClick);
        }
    }
    // False lets the widget handle the event too, after the callback has run.
    return false;
}

bool movedWithinWindow(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    // setFocus() without an argument gives this reason, so focus moved by the program counts as
    // well.
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}
