#pragma once
// A recording decoded as it plays, on the player's own mixer channel: the
// channel loops silence and an effect on it writes the decoded samples over
// that, so position and seeking are exact to the sample and nothing is
// decoded ahead of need.
#include "audio_output.h"
#include "decoder.h"
#include "platform/media_backend.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::media {

class StreamChannel : public MediaChannel, private MixerClient {
public:
    StreamChannel(std::unique_ptr<Decoder> decoder, Ended ended); // throws MediaError
    ~StreamChannel() override;

    void start(std::uint64_t run) override;
    void halt() override;
    void pause() override;
    void resume() override;
    void seek(std::int32_t ms) override;
    bool playing() const override { return state_ == State::Playing; }
    bool paused() const override { return state_ == State::Paused; }
    std::int32_t length() const override { return length_; }
    std::int32_t position() const override;
    bool atEnd() const override;

private:
    enum class State { Stopped, Playing, Paused };
    void mixerStopped() override {}
    static void fill(int channel, void* stream, int bytes, void* self);
    void fill(Uint8* out, int bytes);

    Ended ended_;
    std::unique_ptr<Decoder> decoder_;
    int channel_ = -1;
    int outRate_ = 44100;
    int outBytesPerFrame_ = 4;
    std::int32_t length_ = 0;
    std::atomic<State> state_{State::Stopped};
    std::atomic<bool> atEnd_{false};
    std::atomic<std::uint64_t> run_{0};
    bool parked_ = false; // paused after a seek, not on the mixer

    // Shared with the audio thread.
    mutable std::mutex lock_;
    SDL_AudioStream* converter_ = nullptr;
    std::vector<float> decoded_;
    bool decoderDone_ = false;
    std::int64_t baseMs_ = 0;          // where the current stretch began
    std::int64_t deliveredFrames_ = 0; // output frames handed to the mixer since
};

} // namespace platform::media
