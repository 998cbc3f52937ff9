#include "stream_channel.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>

namespace platform::media {

namespace {
constexpr long kDecodeFrames = 1024;
}

StreamChannel::StreamChannel(std::unique_ptr<Decoder> decoder, Ended ended)
    : MixerChannel(std::move(ended)), decoder_(std::move(decoder))
{
    const OutputFormat& out = AudioOutput::instance().format();
    outRate_ = out.frequency;
    outBytesPerFrame_ = out.bytesPerFrame();
    converter_ = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(decoder_->channels()), decoder_->rate(),
                                    out.format, Uint8(out.channels), out.frequency);
    if (!converter_)
        throw MediaError(QString::fromUtf8(SDL_GetError()));
    decoded_.resize(size_t(kDecodeFrames * decoder_->channels()));
    length_ = std::int32_t(std::min<std::int64_t>(decoder_->frames() * 1000 / decoder_->rate(),
                                                  INT32_MAX));
}

StreamChannel::~StreamChannel()
{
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
    bool failed = false;
    while (got < bytes && state_ == State::Playing) {
        const int n = SDL_AudioStreamGet(converter_, out + got, bytes - got);
        if (n > 0) {
            got += n;
            continue;
        }
        if (stretcher_ && takeStretched())
            continue;
        if (decoderDone_)
            break;
        const long want = endFrame_ < 0 ? kDecodeFrames
                                        : long(std::clamp<std::int64_t>(endFrame_ - readFrame_, 0, kDecodeFrames));
        const long frames = want > 0 ? decoder_->read(decoded_.data(), want) : 0;
        if (frames > 0)
            readFrame_ += frames;
        if (frames > 0 && stretcher_) {
            stretcher_->put(decoded_.data(), frames);
        } else if (frames > 0) {
            SDL_AudioStreamPut(converter_, decoded_.data(),
                               int(frames * decoder_->channels() * long(sizeof(float))));
        } else {
            failed = frames < 0;
            decoderDone_ = true;
            if (stretcher_) {
                stretcher_->finish();
                while (takeStretched()) {
                }
            }
            SDL_AudioStreamFlush(converter_);
        }
    }
    got -= got % outBytesPerFrame_;
    deliveredFrames_ += got / outBytesPerFrame_;
    if (got < bytes)
        std::memset(out + got, 0, size_t(bytes - got));
    if (got < bytes && decoderDone_ && state_ == State::Playing
        && SDL_AudioStreamAvailable(converter_) == 0) {
        state_ = State::Stopped;
        const bool atSetEnd = !failed && endFrame_ >= 0 && readFrame_ >= endFrame_ && endFrame_ < decoder_->frames();
        atEnd_ = !failed && !atSetEnd;
        reachedMs_ = endMs_;
        endReached_ = atSetEnd;
        // Off the mixer at its next round; halting from inside the mix is not allowed.
        Mix_ExpireChannel(channel_, 1);
        report(failed ? Notify::Failure : Notify::Success);
    }
}

bool StreamChannel::takeStretched()
{
    const long frames = stretcher_->take(stretched_.data(), kDecodeFrames);
    if (frames > 0)
        SDL_AudioStreamPut(converter_, stretched_.data(),
                           int(frames * decoder_->channels() * long(sizeof(float))));
    return frames > 0;
}

void StreamChannel::setTempo(int percent)
{
    if (percent == tempo_)
        return;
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
    const std::int64_t frame = std::int64_t(ms) * decoder_->rate() / 1000;
    decoder_->seek(frame);
    SDL_AudioStreamClear(converter_);
    if (tempo_ == 100) {
        stretcher_.reset();
    } else {
        if (!stretcher_) {
            stretcher_ = std::make_unique<TimeStretcher>(decoder_->rate(), decoder_->channels());
            stretched_.resize(decoded_.size());
        }
        stretcher_->clear();
        stretcher_->setTempo(tempo_);
    }
    decoderDone_ = false;
    readFrame_ = frame;
    baseMs_ = ms;
    deliveredFrames_ = 0;
    atEnd_ = false;
    endReached_ = false;
}

void StreamChannel::setEnd(std::int32_t ms)
{
    std::lock_guard guard(lock_);
    endMs_ = ms;
    endFrame_ = ms < 0 ? -1 : std::int64_t(ms) * decoder_->rate() / 1000;
    // An end moved on while the pipe drains towards the old one: the decoder
    // goes on.
    if (decoderDone_ && !endReached_ && state_ == State::Playing && (endFrame_ < 0 || readFrame_ < endFrame_)
        && readFrame_ < decoder_->frames() && !stretcher_)
        decoderDone_ = false;
}

std::int32_t StreamChannel::position() const
{
    if (atEnd_)
        return length_;
    std::lock_guard guard(lock_);
    if (endReached_)
        return reachedMs_;
    const std::int64_t ms = baseMs_ + deliveredFrames_ * 10 * tempo_ / outRate_;
    return std::int32_t(std::min<std::int64_t>(ms, length_));
}

bool StreamChannel::atEnd() const
{
    return atEnd_ || position() >= length_;
}

} // namespace platform::media
