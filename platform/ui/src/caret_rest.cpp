/*
 * Stops text carets blinking after a stretch without input and starts them again at the next
 * input. An application-wide event filter restarts a single-shot timer on each key, click, wheel,
 * input method or focus-in event, and the timeout sets the global flash time to 0. The filter
 * returns false, so the events go on as usual.
 */
#include "platform/caret_rest.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

class CaretRest : public QObject {
public:
    explicit CaretRest(std::chrono::milliseconds idle)
        : QObject(qApp), flashTime_(QApplication::cursorFlashTime())
    {
        rest_.setSingleShot(true);
        rest_.setInterval(idle);
        connect(&rest_, &QTimer::timeout, this, [this] {
            resting_ = true;
            QApplication::setCursorFlashTime(0); // the caret stays shown
        });
        qApp->installEventFilter(this);
        rest_.start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            wake();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void wake()
    {
        if (resting_) {
            resting_ = false;
            QApplication::setCursorFlashTime(flashTime_);
        }
        rest_.start();
    }

    // Read before a rest sets the global value to 0, as wake() has to put this one back.
    const int flashTime_;
    bool resting_ = false;
    QTimer rest_;
};

// The application object owns the filter; this pointer becomes null when it is deleted.
QPointer<CaretRest> installed;

} // namespace

void restCaretsWhenIdle(std::chrono::milliseconds idle)
{
    // Carets that never blink have nothing to rest.
    if (installed || QApplication::cursorFlashTime() <= 0)
        return;
    installed = new CaretRest(idle);
}

} // namespace platform
