#include "steer_with_gamepads.h"
#include "gamepads.h"

#include "platform/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Starts the pads once, just after the widget's first paint.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& widget, Gamepads* pads)
        : QObject(&widget), pads_(pads)
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, pads_, [pads = pads_] { pads->start(); });
            deleteLater();
        }
        return false;
    }

private:
    Gamepads* pads_; // lives as long as the window, as this does
    bool done_ = false;
};

} // namespace

Gamepads* steerWithGamepads(platform::Form& window, const QString& deviceFolder)
{
    auto* pads = new Gamepads(&window, deviceFolder);
    pads->onKey = [&window](int key, const QString& text) {
        // A key would go to an open menu or another window instead.
        if (QApplication::activeWindow() != &window || QApplication::activePopupWidget())
            return;
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window)
            target = &window.surface();
        // Queued as a key is: a handler that waits (a match's start) keeps
        // the pads read meanwhile.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    };
    new AfterFirstPaint(window.surface(), pads);
    return pads;
}
