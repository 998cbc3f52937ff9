#pragma once
#include <QObject>
#include <QTimer>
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
    // stops waking the program, though it stays enabled, until wake() (or
    // setEnabled) starts a fresh count.
    void rest();
    void wake();
    bool resting() const { return resting_; }

    std::function<void()> onTimer;

private:
    void restart();

    QTimer timer_;
    bool enabled_ = false;
    bool resting_ = false;
    int interval_;
};

} // namespace platform
