#pragma once
// A wave effect: the whole file decoded into the output's format as a mixer
// chunk, played on the player's own mixer channel so that several players
// sound at once.
#include "effect_cache.h"
#include "mixer_channel.h"

namespace platform::media {

class WaveChannel : public MixerChannel {
public:
    WaveChannel(const QString& file, Ended ended); // throws MediaError
    ~WaveChannel() override;

    std::int32_t length() const override;
    std::int32_t position() const override;
    bool atEnd() const override;

private:
    Sound prepare() override;
    void mixed(Uint8* samples, int bytes) override;
    void ranOut() override;
    void moveTo(std::int32_t ms) override;
    void freeView();

    EffectSamples samples_; // in the output's format, shared with the cache
    Mix_Chunk* chunk_ = nullptr;
    Mix_Chunk* view_ = nullptr; // the chunk from the position played from
    int bytesPerFrame_ = 4;
    int frequency_ = 44100;
    std::atomic<std::uint32_t> positionBytes_{0};
};

} // namespace platform::media
