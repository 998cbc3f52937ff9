#pragma once
// The loudness of a whole recording, for a picture of it: the loudest sample
// of every StepMs of the recording, read on a worker thread while the
// program goes on, and readable while it grows.
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class RecordingSummary : public QObject {
    Q_OBJECT
public:
    // A byte for every 10 ms: 3.6 MB for ten hours.
    static constexpr int StepMs = 10;

    explicit RecordingSummary(QObject* parent = nullptr);
    ~RecordingSummary() override;

    // Forgets what it had and summarises `file` on a worker thread, through
    // the sound system in force. A file that cannot be read gives an empty,
    // finished summary.
    void start(const QString& file);
    // Forgets what it had; the worker, if any, stops.
    void clear();

    // The steps of the whole recording (0 until the file is open), and how
    // many of them are summarised so far (those come first).
    std::int64_t steps() const { return steps_.load(std::memory_order_acquire); }
    std::int64_t ready() const { return ready_.load(std::memory_order_acquire); }
    bool finished() const { return finished_; }
    // The loudest sample of steps [first, last) that are ready, 0 (silence)
    // to 255 (full scale).
    std::uint8_t peakOf(std::int64_t first, std::int64_t last) const;

signals:
    // More steps are ready; at most about ten times a second.
    void grown();
    // Every step is ready, or the rest cannot be read.
    void done();

private:
    void stopWorker();
    void summarise(class MediaBackend& backend, const QString& file, std::uint64_t generation);

    std::vector<std::uint8_t> peaks_;
    std::atomic<std::int64_t> steps_{0};
    std::atomic<std::int64_t> ready_{0};
    std::atomic<bool> cancel_{false};
    bool finished_ = true;
    std::uint64_t generation_ = 0; // reports of an earlier summary are stale
    std::thread worker_;
};

} // namespace platform
