#pragma once
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace platform {

// An interval timer with the semantics the programs rely on: enabling starts
// a fresh count, setting a different interval restarts the count, setting
// the same interval leaves it alone, and an interval of 0 never fires.
// Ticks are delivered through the event loop and run guarded.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int intervalMs = 1000, QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);

    // Runs one tick's handler now, as if the timer had fired (for tests and
    // for code that must act at once).
    void fire();

    // For a handler that knows its next ticks would change nothing: the timer
    // stops waking the program, though it stays enabled and its count goes
    // on, until wake() lets it tick again in step with that count, as if it
    // had never rested (setEnabled starts a fresh count instead). wake()
    // returns how many ticks fell due while it rested.
    void rest();
    int wake();
    bool resting() const { return resting_; }

    // Milliseconds until the next tick; -1 while it does not tick.
    int msToNextTick() const { return timer_.isActive() ? timer_.remainingTime() : -1; }

    std::function<void()> onTimer;

private:
    using Clock = std::chrono::steady_clock;
    void restart();
    void tick();

    QTimer timer_;
    bool enabled_ = false;
    bool resting_ = false;
    bool catchingUp_ = false; // the first tick after a wake: then the interval again
    int interval_;
    Clock::time_point countStart_;
    Clock::time_point restStart_; // or the count's start, if that came later
};

} // namespace platform
