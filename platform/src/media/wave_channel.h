#pragma once
// A wave effect: the whole file loaded as a mixer chunk, played on the
// player's own mixer channel so that several players sound at once.
#include "audio_output.h"
#include "platform/media_backend.h"

#include <atomic>

struct Mix_Chunk;

namespace platform::media {

class WaveChannel : public MediaChannel, private MixerClient {
public:
    WaveChannel(const QString& file, Ended ended); // throws MediaError
    ~WaveChannel() override;

    void start(std::uint64_t run) override;
    void halt() override;
    void pause() override;
    void resume() override;
    void seek(std::int32_t ms) override;
    bool playing() const override { return state_ == State::Playing; }
    bool paused() const override { return state_ == State::Paused; }
    std::int32_t length() const override;
    std::int32_t position() const override;
    bool atEnd() const override;

private:
    enum class State { Stopped, Playing, Paused };
    void mixerStopped() override;
    static void countPlayed(int channel, void* stream, int bytes, void* self);
    void freeView();

    Ended ended_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Chunk* view_ = nullptr; // the chunk from the position played from
    int channel_ = -1;
    int bytesPerFrame_ = 4;
    int frequency_ = 44100;
    std::atomic<State> state_{State::Stopped};
    std::atomic<bool> halting_{false};
    bool parked_ = false; // paused after a seek, not on the mixer
    std::atomic<std::uint32_t> positionBytes_{0};
    std::atomic<std::uint64_t> run_{0};
};

} // namespace platform::media
