#include "mixer_channel.h"

#include <SDL_mixer.h>

namespace platform::media {

namespace {
int openChannelFor(MixerClient* client)
{
    auto& output = AudioOutput::instance();
    output.ensureFormat();
    return output.takeChannel(client);
}
} // namespace

MixerChannel::MixerChannel(Ended ended) : SdlChannel(std::move(ended)), channel_(openChannelFor(this)) {}

MixerChannel::~MixerChannel()
{
    leaveMixer();
}

void MixerChannel::leaveMixer()
{
    if (left_)
        return;
    left_ = true;
    parked_ = false;
    state_ = State::Stopped;
    // Unconditionally: a recording that ran out stays on the mixer for a
    // moment, and its effect must not outlive the object it calls.
    auto& output = AudioOutput::instance();
    if (output.isOpen()) {
        halting_ = true;
        Mix_HaltChannel(channel_);
        Mix_UnregisterAllEffects(channel_);
    }
    wait_.end();
    output.releaseChannel(channel_);
}

void MixerChannel::waitForOutput(State as)
{
    state_ = as;
    wait_.begin();
}

void MixerChannel::outputLost()
{
    const State was = state_;
    outputClosing();
    if (was == State::Playing && goesOnAfterLoss()) {
        waitForOutput(State::Playing);
    } else if (was == State::Playing) {
        state_ = State::Stopped;
        lost_ = true;
        report(Notify::Failure);
    }
}

void MixerChannel::outputBack()
{
    if (!wait_.end())
        return;
    state_ = State::Stopped;
    start(run_);
}

void MixerChannel::outputGone()
{
    if (!wait_.end())
        return;
    state_ = State::Stopped;
    lost_ = true;
    report(Notify::Failure);
}

void MixerChannel::start(std::uint64_t run)
{
    if (state_ != State::Stopped)
        return;
    lost_ = false;
    run_ = run;
    // Closed after a quiet spell, or lost: the sound waits for it to open.
    if (!AudioOutput::instance().isOpen()) {
        waitForOutput(State::Playing);
        return;
    }
    // Still on the mixer for a moment after it ran out: take it off first, or
    // playing again would drop the effect registered below.
    if (Mix_Playing(channel_)) {
        halting_ = true;
        Mix_HaltChannel(channel_);
        halting_ = false;
    }
    const Sound sound = prepare();
    run_ = run;
    state_ = State::Playing;
    Mix_RegisterEffect(channel_, &MixerChannel::effect, nullptr, this);
    Mix_Volume(channel_, sound.volume);
    if (Mix_PlayChannel(channel_, sound.chunk, sound.loops) < 0) {
        state_ = State::Stopped;
        Mix_UnregisterAllEffects(channel_);
        throw MediaError(QString::fromUtf8(Mix_GetError()));
    }
    AudioOutput::instance().wake();
}

void MixerChannel::effect(int, void* stream, int bytes, void* self)
{
    static_cast<MixerChannel*>(self)->mixed(static_cast<Uint8*>(stream), bytes);
}

void MixerChannel::mixerStopped()
{
    if (!halting_)
        ranOut();
}

void MixerChannel::outputClosing()
{
    // Paused, it goes on from its place when resumed (prepare() starts there).
    if (state_ == State::Paused)
        parked_ = true;
    halting_ = true;
    Mix_HaltChannel(channel_);
    halting_ = false;
}

void MixerChannel::halt()
{
    parked_ = false;
    if (wait_.end()) {
        state_ = State::Stopped;
        return;
    }
    if (state_ == State::Stopped)
        return;
    // Stopped first, so that a mix running meanwhile reports no end of its own.
    state_ = State::Stopped;
    halting_ = true;
    if (AudioOutput::instance().isOpen())
        Mix_HaltChannel(channel_);
    halting_ = false;
}

void MixerChannel::pause()
{
    if (state_ != State::Playing)
        return;
    if (wait_.end()) {
        // Goes on from its place, on whatever output there is then.
        parked_ = true;
        state_ = State::Paused;
        return;
    }
    Mix_Pause(channel_);
    state_ = State::Paused;
    AudioOutput::instance().settle();
}

void MixerChannel::resume()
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
    AudioOutput::instance().wake();
}

void MixerChannel::seek(std::int32_t ms)
{
    const State was = state_;
    halt();
    moveTo(ms);
    if (was == State::Playing) {
        start(run_);
    } else if (was == State::Paused) {
        // Stays paused off the mixer until resumed from the new place.
        state_ = State::Paused;
        parked_ = true;
    }
}

} // namespace platform::media
