/*
 * Runs onTimer from a QTimer, with countStart_ holding when the current count began. Resting stops
 * the QTimer but keeps that start, from which waking works out the next tick and those missed.
 */
#include "platform/timer.h"
#include "platform/guard.h"

namespace platform {

Timer::Timer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    resting_ = false;
    restart();
}

void Timer::setInterval(int ms)
{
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

void Timer::tick()
{
    if (catchingUp_) {
        catchingUp_ = false;
        // Set before the handler runs, since the handler may itself rest or change the interval.
        timer_.start(interval_);
    }
    fire();
}

void Timer::rest()
{
    if (!resting_)
        restStart_ = Clock::now();
    resting_ = true;
    catchingUp_ = false;
    timer_.stop();
}

int Timer::wake()
{
    if (!resting_)
        return 0;
    resting_ = false;
    if (!enabled_ || interval_ <= 0)
        return 0;
    const auto msSinceStart = [this](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - countStart_).count();
    };
    const auto since = msSinceStart(Clock::now());
    // With an interval of 100, a rest at 250 ms and a wake at 430, 70 ms are left and 4 - 2 = 2
    // ticks fell due.
    const int left = interval_ - int(since % interval_);
    catchingUp_ = left != interval_;
    timer_.start(left);
    return int(since / interval_ - msSinceStart(restStart_) / interval_);
}

void Timer::restart()
{
    timer_.stop();
    catchingUp_ = false;
    countStart_ = Clock::now();
    if (resting_)
        restStart_ = countStart_;
    if (enabled_ && interval_ > 0 && !resting_)
        timer_.start(interval_);
}

} // namespace platform
