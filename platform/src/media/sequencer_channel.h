#pragma once
// MIDI music through the mixer's synthesizer and its one music stream. The
// synthesizer tells neither length nor position: the length is read from the
// file's tempo map, the position is the time played, and a seek can only go
// back to the start.
#include "audio_output.h"
#include "platform/media_backend.h"

#include <atomic>

struct _Mix_Music;

namespace platform::media {

class SequencerChannel : public MediaChannel, private MixerClient {
public:
    SequencerChannel(const QString& file, Ended ended); // throws MediaError
    ~SequencerChannel() override;

    void start(std::uint64_t run) override;
    void halt() override;
    void pause() override;
    void resume() override;
    void seek(std::int32_t ms) override;
    bool playing() const override { return state_ == State::Playing; }
    bool paused() const override { return state_ == State::Paused; }
    std::int32_t length() const override { return length_; }
    std::int32_t position() const override;
    bool atEnd() const override { return atEnd_; }

private:
    enum class State { Stopped, Playing, Paused };
    void mixerStopped() override;
    void musicTaken() override;
    void hold(State as);

    Ended ended_;
    _Mix_Music* music_ = nullptr;
    std::int32_t length_ = 0;
    std::atomic<State> state_{State::Stopped};
    std::atomic<bool> halting_{false};
    std::atomic<bool> atEnd_{false};
    std::atomic<std::uint64_t> run_{0};
    bool held_ = false;            // stopped or paused on the stream, can go on
    std::int64_t playedMs_ = 0;    // before the current stretch of playing
    std::atomic<std::uint64_t> startedAt_{0};
};

} // namespace platform::media
