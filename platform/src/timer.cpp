/*
 * Wraps a QTimer so that it runs only while enabled, not resting and with an interval above zero;
 * restart() weighs all three after a change.
 */
#include "platform/timer.h"
#include "platform/guard.h"

namespace platform {

Timer::Timer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    // Switching the timer on or off also ends a rest.
    resting_ = false;
    restart();
}

void Timer::setInterval(int ms)
{
    // An unchanged interval must not start the running countdown over.
    if (ms == interval_)
        return;
    interval_ = ms;
    restart();
}

void Timer::fire()
{
    if (onTimer)
        guarded(onTimer);
}

void Timer::rest()
{
    resting_ = true;
    timer_.stop();
}

void Timer::wake()
{
    if (!resting_)
        return;
    resting_ = false;
    restart();
}

void Timer::restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0 && !resting_)
        timer_.start(interval_);
}

} // namespace platform
