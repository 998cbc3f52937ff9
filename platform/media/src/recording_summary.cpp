#include "platform/recording_summary.h"
#include "platform/media_backend.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

RecordingSummary::RecordingSummary(QObject* parent) : QObject(parent) {}

RecordingSummary::~RecordingSummary() { stopWorker(); }

void RecordingSummary::stopWorker()
{
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    cancel_ = false;
}

void RecordingSummary::clear()
{
    stopWorker();
    ++generation_;
    peaks_.clear();
    steps_ = 0;
    ready_ = 0;
    finished_ = true;
}

void RecordingSummary::start(const QString& file)
{
    clear();
    finished_ = false;
    // The sound system is loaded here, on the program's thread; the file is
    // opened on the worker's, so that a slow open keeps nobody waiting.
    MediaBackend* backend = nullptr;
    try {
        backend = &mediaBackend();
    } catch (const MediaError&) {
        finished_ = true;
        emit done();
        return;
    }
    worker_ = std::thread([this, backend, file, g = generation_] { summarise(*backend, file, g); });
}

namespace {
std::uint8_t quantised(float peak)
{
    return std::uint8_t(std::lround(std::min(peak, 1.0f) * 255));
}
} // namespace

// On the worker thread: writes only steps not yet published as ready, and
// reaches the object's signals through its event loop, where a summary
// started since has made them stale.
void RecordingSummary::summarise(MediaBackend& backend, const QString& file, std::uint64_t generation)
{
    const auto tell = [this, generation](bool last) {
        QMetaObject::invokeMethod(this, [this, generation, last] {
            if (generation != generation_)
                return;
            emit grown();
            if (last) {
                finished_ = true;
                emit done();
            }
        }, Qt::QueuedConnection);
    };
    std::unique_ptr<SampleReader> reader;
    try {
        reader = backend.openReader(file);
    } catch (const MediaError&) {
        tell(true);
        return;
    }
    if (reader->rate() <= 0 || reader->channels() <= 0 || reader->frames() <= 0) {
        tell(true);
        return;
    }
    const int channels = reader->channels();
    const std::int64_t rate = reader->rate();
    const std::int64_t frames = reader->frames();
    // Step i holds frames from i * StepMs ms on, to the frame: no drift at
    // rates that give no whole number of frames a step.
    const auto stepStart = [rate](std::int64_t i) { return i * rate * StepMs / 1000; };
    std::int64_t steps = frames * 1000 / (rate * StepMs);
    if (stepStart(steps) < frames)
        ++steps;
    // Sized before it is published: the program's thread reads nothing of it before.
    peaks_.assign(size_t(steps), 0);
    steps_.store(steps, std::memory_order_release);
    constexpr long kBlock = 4096;
    std::vector<float> block(size_t(kBlock * channels));
    std::int64_t step = 0;
    std::int64_t frame = 0;
    std::int64_t nextStep = stepStart(1);
    float loudest = 0;
    auto lastTold = std::chrono::steady_clock::now();
    while (!cancel_ && step < steps) {
        const long got = reader->read(block.data(), kBlock);
        if (got <= 0)
            break;
        const float* sample = block.data();
        for (long i = 0; i < got && step < steps; ++i) {
            for (int c = 0; c < channels; ++c)
                loudest = std::max(loudest, std::fabs(*sample++));
            if (++frame == nextStep) {
                peaks_[size_t(step++)] = quantised(loudest);
                nextStep = stepStart(step + 1);
                loudest = 0;
            }
        }
        ready_.store(step, std::memory_order_release);
        if (const auto now = std::chrono::steady_clock::now(); now - lastTold >= std::chrono::milliseconds(100)) {
            lastTold = now;
            tell(false);
        }
    }
    if (cancel_)
        return;
    if (frame > stepStart(step) && step < steps)
        peaks_[size_t(step++)] = quantised(loudest);
    ready_.store(step, std::memory_order_release);
    tell(true);
}

std::uint8_t RecordingSummary::peakOf(std::int64_t first, std::int64_t last) const
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, ready());
    std::uint8_t peak = 0;
    for (std::int64_t i = first; i < last; ++i)
        peak = std::max(peak, peaks_[size_t(i)]);
    return peak;
}

} // namespace platform
