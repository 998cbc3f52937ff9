#pragma once
// A recording decoded as it plays, on the player's own mixer channel: the
// channel loops silence and an effect on it writes the decoded samples over
// that, so position and seeking are exact to the sample and nothing is
// decoded ahead of need.
#include "decoder.h"
#include "mixer_channel.h"
#include "recording_feed.h"

#include <mutex>
#include <vector>

namespace platform::media {

class StreamChannel : public MixerChannel {
public:
    StreamChannel(std::unique_ptr<Decoder> decoder, Ended ended); // throws MediaError
    ~StreamChannel() override;

    std::int32_t length() const override { return length_; }
    std::int32_t position() const override;
    bool atEnd() const override;
    // Another tempo goes on from the same place in the recording.
    void setTempo(int percent) override;
    // The decoder gives nothing past the end, so the last sample heard is
    // the one before it, at any tempo.
    void setEnd(std::int32_t ms) override;

private:
    Sound prepare() override;
    void mixed(Uint8* out, int bytes) override;
    void moveTo(std::int32_t ms) override;
    bool goesOnAfterLoss() const override { return true; }

    std::unique_ptr<Decoder> decoder_;
    int outBytesPerFrame_ = 4;
    std::int32_t length_ = 0;
    std::atomic<bool> atEnd_{false};

    // Shared with the audio thread.
    mutable std::mutex lock_;
    RecordingFeed feed_;
    // Channels and sample format only: the feed brings the rate to the output's.
    SDL_AudioStream* converter_ = nullptr;
    std::vector<float> fed_;
    int tempo_ = 100;
    std::int64_t deliveredFrames_ = 0; // output frames handed to the mixer since the last move
    std::int32_t endMs_ = -1;          // where plays stop; -1 at the recording's end
    std::int32_t reachedMs_ = 0;       // the end a play stopped at
    std::atomic<bool> endReached_{false}; // stopped there, the position exactly it
};

} // namespace platform::media
