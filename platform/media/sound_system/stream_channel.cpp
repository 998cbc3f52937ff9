/*
 * Plays a decoded recording by writing over the mixer's buffer. prepare() gives the mixer silence
 * to play, and mixed() fills each buffer from feed_ by way of an SDL audio stream. The position
 * comes from the frames delivered since the last moveTo(), so feed, stream and counter have to be
 * reset together. lock_ keeps the audio thread and the callers apart while they use them.
 */
#include "stream_channel.h"

#include <SDL_mixer.h>
#include <cstring>

namespace platform::media {

namespace {
constexpr long kFeedFrames = 1024;
}

StreamChannel::StreamChannel(std::unique_ptr<Decoder> decoder, Ended ended)
    : MixerChannel(std::move(ended)), decoder_(std::move(decoder)),
      feed_(*decoder_, AudioOutput::instance().format().frequency)
{
    const OutputFormat& out = AudioOutput::instance().format();
    outBytesPerFrame_ = out.bytesPerFrame();
    // Both rates are the output's because feed_ has already converted the rate; this stream
    // changes only sample format and channel count.
    converter_ = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(decoder_->channels()), out.frequency, out.format,
                                    Uint8(out.channels), out.frequency);
    if (!converter_)
        throw MediaError(QString::fromUtf8(SDL_GetError()));
    fed_.resize(size_t(kFeedFrames * decoder_->channels()));
    length_ = std::int32_t(std::min<std::int64_t>(decoder_->frames() * 1000 / decoder_->rate(),
                                                  INT32_MAX));
}

StreamChannel::~StreamChannel()
{
    // Must come before the stream is freed, as mixed() uses it on the audio thread.
    leaveMixer();
    SDL_FreeAudioStream(converter_);
}

MixerChannel::Sound StreamChannel::prepare()
{
    atEnd_ = false;
    // Stopped at an end set, the pipe was drained: start it afresh from there.
    if (endReached_)
        moveTo(reachedMs_);
    return {AudioOutput::instance().silence(), -1};
}

// Runs on the audio thread with the mixer locked.
void StreamChannel::mixed(Uint8* out, int bytes)
{
    std::lock_guard guard(lock_);
    int got = 0;
    bool ended = false;
    while (got < bytes && state_ == State::Playing) {
        const int n = SDL_AudioStreamGet(converter_, out + got, bytes - got);
        if (n > 0) {
            got += n;
            continue;
        }
        // After the flush the stream is asked once more for its remainder; when that is empty too,
        // the loop ends.
        if (ended)
            break;
        if (const long frames = feed_.read(fed_.data(), kFeedFrames); frames > 0) {
            SDL_AudioStreamPut(converter_, fed_.data(), int(frames * decoder_->channels() * long(sizeof(float))));
        } else {
            ended = true;
            SDL_AudioStreamFlush(converter_);
        }
    }
    // Only whole frames count: at 4 bytes each, 1022 bytes become 1020, or 255 frames, and the
    // rest is silenced.
    got -= got % outBytesPerFrame_;
    deliveredFrames_ += got / outBytesPerFrame_;
    if (got < bytes)
        std::memset(out + got, 0, size_t(bytes - got));
    // If the last frames fill the buffer exactly, the end waits for the next call, where the feed
    // gives 0 again.
    if (got < bytes && ended && state_ == State::Playing && SDL_AudioStreamAvailable(converter_) == 0) {
        state_ = State::Stopped;
        const bool atSetEnd = feed_.stoppedAtSetEnd();
        // A set end or damage leaves this false, so position() does not jump to the full length.
        atEnd_ = !feed_.failed() && !atSetEnd;
        reachedMs_ = endMs_;
        endReached_ = atSetEnd;
        // Off the mixer at its next round; halting from inside the mix is not allowed.
        Mix_ExpireChannel(channel_, 1);
        report(feed_.failed() ? Notify::Failure : Notify::Success);
    }
}

void StreamChannel::setTempo(int percent)
{
    if (percent == tempo_)
        return;
    // Read before the guard below, because position() takes lock_ itself.
    const std::int32_t at = position();
    {
        std::lock_guard guard(lock_);
        tempo_ = percent;
    }
    // From the place heard now, with nothing of the old tempo left in the pipe.
    seek(at);
}

void StreamChannel::moveTo(std::int32_t ms)
{
    std::lock_guard guard(lock_);
    feed_.moveTo(ms, tempo_);
    SDL_AudioStreamClear(converter_);
    deliveredFrames_ = 0;
    atEnd_ = false;
    endReached_ = false;
}

void StreamChannel::setEnd(std::int32_t ms)
{
    std::lock_guard guard(lock_);
    endMs_ = ms;
    // 2500 ms at 48000 Hz becomes frame 120000; a negative time removes the end.
    feed_.setEnd(ms < 0 ? -1 : std::int64_t(ms) * decoder_->rate() / 1000);
}

std::int32_t StreamChannel::position() const
{
    if (atEnd_)
        return length_;
    std::lock_guard guard(lock_);
    if (endReached_)
        return reachedMs_;
    return std::int32_t(std::min<std::int64_t>(feed_.reachedMs(deliveredFrames_), length_));
}

bool StreamChannel::atEnd() const
{
    return atEnd_ || position() >= length_;
}

} // namespace platform::media
