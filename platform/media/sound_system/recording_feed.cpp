/*
 * Pulls a recording towards the output in blocks, driven from the output end. read() asks the rate
 * converter, which asks the stretcher, which asks the decoder; a stage that is not needed does not
 * exist and is passed over. Each stage turns to the one before it only when it has nothing left to
 * give. The done flags stay set until moveTo() starts the chain afresh, though setEnd() may reopen
 * the decoder. Nothing here locks, so reads, moves and position queries must not overlap.
 */
#include "recording_feed.h"

#include <algorithm>

namespace platform::media {

namespace {
constexpr long kBlockFrames = 1024;

// Takes from a stage (the stretcher or the rate converter), filling it from
// `source` through `block` whenever it runs dry; 0 once the source has ended
// and the stage has given out everything.
template <class Stage, class Source>
long pullThrough(Stage& stage, bool& finished, std::vector<float>& block, float* out, long count, Source source)
{
    // Taking comes before filling, so after finish() the loop goes round once more and brings out
    // the stage's tail before 0 is returned.
    for (;;) {
        if (const long frames = stage.take(out, count); frames > 0)
            return frames;
        if (finished)
            return 0;
        if (const long frames = source(block.data(), kBlockFrames); frames > 0) {
            stage.put(block.data(), frames);
        } else {
            stage.finish();
            finished = true;
        }
    }
}
} // namespace

RecordingFeed::RecordingFeed(Decoder& decoder, int outRate) : decoder_(decoder), outRate_(outRate)
{
    if (decoder_.rate() != outRate_)
        rateConverter_ = std::make_unique<RateConverter>(decoder_.rate(), outRate_, decoder_.channels());
    decoded_.resize(size_t(kBlockFrames * decoder_.channels()));
    stretched_.resize(decoded_.size());
}

long RecordingFeed::readDecoder(float* out, long count)
{
    if (decoderDone_)
        return 0;
    // With an end at 5000 and the decoder at 4500, a request for 1024 frames becomes 500; the next
    // becomes 0 and counts as the end.
    const long want = endFrame_ < 0 ? count : long(std::clamp<std::int64_t>(endFrame_ - readFrame_, 0, count));
    const long frames = want > 0 ? decoder_.read(out, want) : 0;
    if (frames > 0) {
        readFrame_ += frames;
        return frames;
    }
    // Damage and a normal end both return 0, so the later stages still give out what they hold;
    // only this flag tells them apart.
    decoderFailed_ = frames < 0;
    decoderDone_ = true;
    return 0;
}

long RecordingFeed::readRecording(float* out, long count)
{
    if (!stretcher_)
        return readDecoder(out, count);
    return pullThrough(*stretcher_, stretcherDone_, decoded_, out, count,
                       [this](float* block, long frames) { return readDecoder(block, frames); });
}

long RecordingFeed::read(float* out, long count)
{
    if (!rateConverter_)
        return readRecording(out, count);
    return pullThrough(*rateConverter_, converterDone_, stretched_, out, count,
                       [this](float* block, long frames) { return readRecording(block, frames); });
}

void RecordingFeed::moveTo(std::int32_t ms, int percent)
{
    readFrame_ = std::int64_t(ms) * decoder_.rate() / 1000;
    decoder_.seek(readFrame_);
    if (rateConverter_)
        rateConverter_->clear();
    tempo_ = percent;
    if (tempo_ == 100) {
        stretcher_.reset();
    } else {
        if (!stretcher_)
            stretcher_ = std::make_unique<TimeStretcher>(decoder_.rate(), decoder_.channels());
        stretcher_->clear();
        stretcher_->setTempo(tempo_);
    }
    decoderDone_ = decoderFailed_ = stretcherDone_ = converterDone_ = false;
    baseMs_ = ms;
}

std::int64_t RecordingFeed::reachedMs(std::int64_t delivered) const
{
    // Nothing is dropped on the way, so the output's frames stand for the
    // recording's at the ratio of the two rates and the tempo.
    const std::int64_t rate = decoder_.rate();
    // At 44100 Hz in, 48000 Hz out and 200 %, 48000 delivered frames stand for 88200 of the
    // recording, or 2000 ms.
    const std::int64_t frames = delivered * rate * tempo_ / (std::int64_t(outRate_) * 100);
    return baseMs_ + frames * 1000 / rate;
}

} // namespace platform::media

namespace platform::media {

void RecordingFeed::setEnd(std::int64_t frame)
{
    endFrame_ = frame;
    const bool before = endFrame_ < 0 || readFrame_ < endFrame_;
    // A stretcher or converter is finished in the same read that ends the decoder, so this reopens
    // only a recording that passes through neither.
    if (decoderDone_ && !decoderFailed_ && before && readFrame_ < decoder_.frames() && !stretcherDone_
        && !converterDone_)
        decoderDone_ = false;
}

bool RecordingFeed::stoppedAtSetEnd() const
{
    // An end at or past the recording's last frame counts as its own end, not as a set one.
    return !decoderFailed_ && endFrame_ >= 0 && readFrame_ >= endFrame_ && endFrame_ < decoder_.frames();
}

} // namespace platform::media
