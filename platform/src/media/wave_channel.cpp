/*
 * Plays a wave file held whole in memory on one mixer channel. Starting plays a view into the
 * loaded samples from the saved byte position, and an effect on the channel moves that position on
 * as the mixer takes bytes. A pause keeps the sound on the mixer; a seek takes it off and starts
 * it afresh.
 */
#include "wave_channel.h"

#include <QFile>
#include <SDL_mixer.h>

namespace platform::media {

WaveChannel::WaveChannel(const QString& file, Ended ended) : ended_(std::move(ended))
{
    auto& output = AudioOutput::instance();
    // The device must be open first: SDL_mixer converts the samples to its format while loading,
    // so the frame size and rate read below fit the chunk.
    output.ensureOpen();
    chunk_ = Mix_LoadWAV(QFile::encodeName(file).constData());
    if (!chunk_)
        throw MediaError(QStringLiteral("Cannot open \"%1\" as wave audio: %2")
                             .arg(file, QString::fromUtf8(Mix_GetError())));
    bytesPerFrame_ = output.format().bytesPerFrame();
    frequency_ = output.format().frequency;
    channel_ = output.takeChannel(this);
}

WaveChannel::~WaveChannel()
{
    // The mixer must let go of the samples before the view and the chunk are freed.
    halt();
    AudioOutput::instance().releaseChannel(channel_);
    freeView();
    Mix_FreeChunk(chunk_);
}

void WaveChannel::freeView()
{
    if (view_)
        Mix_FreeChunk(view_); // frees the view only: the samples are chunk_'s
    view_ = nullptr;
}

void WaveChannel::start(std::uint64_t run)
{
    if (state_ != State::Stopped || !AudioOutput::instance().isOpen())
        return;
    // Starts on a whole frame: with 4-byte frames, byte 10 becomes 8. From the end, play begins
    // again at 0.
    std::uint32_t from = positionBytes_;
    from -= from % std::uint32_t(bytesPerFrame_);
    if (from >= chunk_->alen)
        from = 0;
    freeView();
    view_ = Mix_QuickLoad_RAW(chunk_->abuf + from, chunk_->alen - from);
    if (!view_)
        throw MediaError(QString::fromUtf8(Mix_GetError()));
    positionBytes_ = from;
    run_ = run;
    // Set before playing, since a very short sound may end on the audio thread before the call
    // returns.
    state_ = State::Playing;
    // SDL_mixer drops a channel's effects when its sound finishes, so each start registers this
    // again.
    Mix_RegisterEffect(channel_, &WaveChannel::countPlayed, nullptr, this);
    if (Mix_PlayChannel(channel_, view_, 0) < 0) {
        state_ = State::Stopped;
        throw MediaError(QString::fromUtf8(Mix_GetError()));
    }
}

void WaveChannel::countPlayed(int, void*, int bytes, void* self)
{
    static_cast<WaveChannel*>(self)->positionBytes_ += std::uint32_t(bytes);
}

void WaveChannel::mixerStopped()
{
    // A stop caused by halt() is no natural end: the position stays and nothing is reported.
    if (halting_)
        return;
    state_ = State::Stopped;
    positionBytes_ = chunk_->alen;
    if (ended_)
        ended_(run_, Notify::Success);
}

void WaveChannel::halt()
{
    parked_ = false;
    if (state_ == State::Stopped)
        return;
    halting_ = true;
    Mix_HaltChannel(channel_);
    halting_ = false;
    state_ = State::Stopped;
}

void WaveChannel::pause()
{
    if (state_ != State::Playing)
        return;
    Mix_Pause(channel_);
    state_ = State::Paused;
}

void WaveChannel::resume()
{
    if (state_ != State::Paused)
        return;
    if (parked_) {
        parked_ = false;
        state_ = State::Stopped;
        start(run_);
        return;
    }
    Mix_Resume(channel_);
    state_ = State::Playing;
}

void WaveChannel::seek(std::int32_t ms)
{
    // Read before halt(), which resets both the state and parked_.
    const State was = state_;
    halt();
    // Counts whole frames first, in 64 bits: 1500 ms at 44100 Hz is 66150 frames, or 264600 bytes
    // of 4-byte frames.
    positionBytes_ = std::uint32_t(std::int64_t(ms) * frequency_ / 1000 * bytesPerFrame_);
    if (was == State::Playing)
        start(run_);
    else if (was == State::Paused) {
        // Stays paused off the mixer until resumed from the new place.
        state_ = State::Paused;
        parked_ = true;
    }
}

std::int32_t WaveChannel::length() const
{
    return std::int32_t(std::int64_t(chunk_->alen / bytesPerFrame_) * 1000 / frequency_);
}

std::int32_t WaveChannel::position() const
{
    const std::uint32_t bytes = std::min<std::uint32_t>(positionBytes_, chunk_->alen);
    return std::int32_t(std::int64_t(bytes / bytesPerFrame_) * 1000 / frequency_);
}

bool WaveChannel::atEnd() const
{
    return positionBytes_ >= chunk_->alen;
}

} // namespace platform::media
