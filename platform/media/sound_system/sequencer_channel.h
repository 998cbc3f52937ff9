#pragma once
// MIDI music through the mixer's synthesizer and its one music stream. The
// synthesizer tells neither length nor position: the length is read from the
// file's tempo map, the position is the time played, and a seek can only go
// back to the start.
#include "audio_output.h"
#include "output_wait.h"
#include "sdl_channel.h"

struct _Mix_Music;

namespace platform::media {

class SequencerChannel : public SdlChannel, private MixerClient {
public:
    SequencerChannel(const QString& file, Ended ended); // throws MediaError
    ~SequencerChannel() override;

    void start(std::uint64_t run) override;
    void halt() override;
    void pause() override;
    void resume() override;
    void seek(std::int32_t ms) override;
    std::int32_t length() const override { return length_; }
    std::int32_t position() const override;
    bool atEnd() const override { return atEnd_; }

private:
    void mixerStopped() override;
    void musicTaken() override;
    void outputClosing() override;
    void outputLost() override;
    void outputBack() override;
    void outputGone() override;
    void hold(State as);

    _Mix_Music* music_ = nullptr;
    std::int32_t length_ = 0;
    std::atomic<bool> halting_{false};
    std::atomic<bool> atEnd_{false};
    bool held_ = false;            // stopped or paused on the stream, can go on
    OutputWait wait_{this};        // playing, the output still to open
    std::int64_t playedMs_ = 0;    // before the current stretch of playing
    std::atomic<std::uint64_t> startedAt_{0};
};

} // namespace platform::media
