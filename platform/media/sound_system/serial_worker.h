#pragma once
// A thread of its own that runs tasks one after another, in the order they
// were posted. The output opens and closes its device here: through a sound
// server each takes some 25 ms, which the user-interface thread must not
// wait for. Idle, the thread sleeps on a condition and wakes for nothing.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::media {

class SerialWorker {
public:
    // `atThreadEnd` runs on the thread as it ends (a library's clean-up of
    // what it keeps for each thread).
    explicit SerialWorker(std::function<void()> atThreadEnd = {}) : atThreadEnd_(std::move(atThreadEnd)) {}
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    // Runs what is still queued, then ends the thread.
    ~SerialWorker();

    // The thread starts with the first task.
    void post(std::function<void()> task);
    // Waits until everything posted so far has run: false when that took
    // longer than `patienceMs` (a driver stuck in a call).
    bool drain(int patienceMs);

private:
    void run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool quitting_ = false;
    std::function<void()> atThreadEnd_;
    std::thread thread_;
};

} // namespace platform::media
