/*
 * Stretches interleaved float frames in time through one SoundTouch processor, whose rate and
 * channel count are fixed at construction.
 */
#include "time_stretcher.h"

#include <soundtouch/SoundTouch.h>

namespace platform::media {

TimeStretcher::TimeStretcher(int rate, int channels) : touch_(std::make_unique<soundtouch::SoundTouch>())
{
    touch_->setSampleRate(unsigned(rate));
    touch_->setChannels(unsigned(channels));
}

// Defined here because the header only declares SoundTouch, and unique_ptr needs the full type to
// delete it.
TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::setTempo(int percent)
{
    // SoundTouch takes a ratio: 80 becomes 0.8.
    touch_->setTempo(percent / 100.0);
}

void TimeStretcher::put(const float* frames, long count)
{
    touch_->putSamples(frames, unsigned(count));
}

long TimeStretcher::take(float* out, long count)
{
    return long(touch_->receiveSamples(out, unsigned(count)));
}

void TimeStretcher::finish()
{
    touch_->flush();
}

void TimeStretcher::clear()
{
    touch_->clear();
}

} // namespace platform::media
