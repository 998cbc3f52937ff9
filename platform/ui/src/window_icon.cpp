/*
 * Puts off building the application icon until a widget's first paint event has been seen. A
 * filter on the application object waits for that event and queues one call, which runs the given
 * function, sets the icon and deletes the filter.
 */
#include "platform/window_icon.h"

#include <QApplication>
#include <QEvent>

namespace platform {

namespace {

class IconAfterFirstPaint : public QObject {
public:
    explicit IconAfterFirstPaint(std::function<QIcon()> make)
        : QObject(qApp), make_(std::move(make))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // More paints can arrive before the queued call runs; posted_ keeps them from queuing a
        // second one.
        if (!posted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            posted_ = true;
            // Queued: the paint that is starting, and the rest of its frame,
            // reach the screen first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(make_());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<QIcon()> make_;
    bool posted_ = false;
};

} // namespace

void setWindowIconAfterFirstPaint(std::function<QIcon()> make)
{
    // Needs a live QApplication, which also owns the filter should no widget ever paint.
    qApp->installEventFilter(new IconAfterFirstPaint(std::move(make)));
}

} // namespace platform
