#include "rate_converter.h"
#include "platform/media_player.h"

#include <soxr.h>

namespace platform::media {

RateConverter::RateConverter(int inRate, int outRate, int channels) : channels_(channels)
{
    // Medium quality: 16-bit clean, which is what the output takes, at a
    // tenth of the processor time of libsamplerate's fastest band-limited
    // converter (an hour of 44.1 kHz mono to 48 kHz: 3 s against 29 s).
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    soxr_error_t error = nullptr;
    state_ = soxr_create(inRate, outRate, unsigned(channels), &error, nullptr, &quality, nullptr);
    if (!state_)
        throw MediaError(QStringLiteral("Cannot convert %1 Hz to %2 Hz: %3")
                             .arg(inRate)
                             .arg(outRate)
                             .arg(QString::fromUtf8(soxr_strerror(error))));
}

RateConverter::~RateConverter()
{
    soxr_delete(state_);
}

void RateConverter::put(const float* frames, long count)
{
    if (pendingFrom_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + pendingFrom_ * channels_);
        pendingFrom_ = 0;
    }
    pending_.insert(pending_.end(), frames, frames + count * channels_);
}

long RateConverter::take(float* out, long count)
{
    const long available = long(pending_.size()) / channels_ - pendingFrom_;
    if (available == 0 && !finished_)
        return 0;
    size_t used = 0, made = 0;
    // No input (a null pointer) once finished: what the filter still holds comes out.
    const float* in = available > 0 ? pending_.data() + pendingFrom_ * channels_ : nullptr;
    if (soxr_process(state_, in, size_t(available), &used, out, size_t(count), &made))
        return 0;
    pendingFrom_ += long(used);
    return long(made);
}

void RateConverter::finish()
{
    finished_ = true;
}

void RateConverter::clear()
{
    soxr_clear(state_);
    pending_.clear();
    pendingFrom_ = 0;
    finished_ = false;
}

} // namespace platform::media
