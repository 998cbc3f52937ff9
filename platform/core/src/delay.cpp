#include "platform/delay.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void delay(std::int32_t ms)
{
    const std::uint32_t start = services().tickCount();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Only the difference counts, so a counter wrapping during the wait is harmless.
        const auto elapsed = static_cast<std::int32_t>(services().tickCount() - start);
        if (elapsed >= ms)
            return;
        // Sleep in the event loop until the time is up or an event arrives.
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        wake.start(ms - elapsed);
        loop.exec();
    }
}

} // namespace platform
