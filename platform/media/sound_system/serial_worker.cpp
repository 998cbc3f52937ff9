/*
 * Runs posted tasks on one thread, with a single mutex over the queue and its flags. One condition
 * serves both directions: post() and the destructor wake the thread, and the thread wakes drain()
 * after each task.
 */
#include "serial_worker.h"

#include <chrono>

namespace platform::media {

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(lock_);
        quitting_ = true;
    }
    changed_.notify_all();
    // Without a single post() there is no thread to end, and atThreadEnd_ does not run.
    if (!thread_.joinable())
        return;
    // A task stuck in a driver must not hold the process at its exit.
    if (drain(2000))
        thread_.join();
    else
        thread_.detach();
}

void SerialWorker::post(std::function<void()> task)
{
    {
        std::lock_guard lock(lock_);
        tasks_.push_back(std::move(task));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

bool SerialWorker::drain(int patienceMs)
{
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(patienceMs),
                             [this] { return tasks_.empty() && !busy_; });
}

void SerialWorker::run()
{
    std::unique_lock lock(lock_);
    for (;;) {
        changed_.wait(lock, [this] { return quitting_ || !tasks_.empty(); });
        if (tasks_.empty()) { // quitting, and nothing left
            if (atThreadEnd_)
                atThreadEnd_();
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        // Runs unlocked, so post() does not wait for a slow task; busy_ keeps drain() from taking
        // the empty queue for finished work.
        task();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace platform::media
