#pragma once
// A sound that plays on a mixer channel of its own: what wave effects and
// decoded recordings share. Playing, pausing, halting and seeking follow one
// set of rules here; a kind of sound says only what it hands the mixer, how it
// follows the samples the mixer takes, and how it moves to a place.
#include "audio_output.h"
#include "output_wait.h"
#include "sdl_channel.h"

struct Mix_Chunk;

namespace platform::media {

class MixerChannel : public SdlChannel, private MixerClient {
public:
    MixerChannel(const MixerChannel&) = delete;
    MixerChannel& operator=(const MixerChannel&) = delete;

    void start(std::uint64_t run) override;
    void halt() override;
    void pause() override;
    void resume() override;
    void seek(std::int32_t ms) override;

protected:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        int loops = 0; // -1: until taken off
        int volume = kRecordingVolume; // of the mixer's 128
    };

    // Opens the output and takes a mixer channel. Throws MediaError.
    explicit MixerChannel(Ended ended);
    // Derived classes call leaveMixer() first in their destructors, before
    // what the mixer reads from goes away.
    ~MixerChannel() override;
    void leaveMixer();

    // What to hand the mixer for a play from the current place. Throws MediaError.
    virtual Sound prepare() = 0;
    // Runs on the audio thread, with the mixer locked, for every buffer of
    // this channel: the samples the mixer took, to count or to write over.
    virtual void mixed(Uint8* samples, int bytes) = 0;
    // The mixer played the chunk out by itself (not a halt).
    virtual void ranOut() {}
    // Moves the place the next play starts from; the channel is off the mixer.
    virtual void moveTo(std::int32_t ms) = 0;
    // Whether a sound cut off by a lost output goes on from its place when
    // the output is back (a recording), or ends there (an effect, whose
    // moment has passed).
    virtual bool goesOnAfterLoss() const { return false; }

    const int channel_;

private:
    void mixerStopped() override;
    void outputClosing() override;
    void outputLost() override;
    void outputBack() override;
    void outputGone() override;
    // Playing, or paused, with the output lost: waits for it.
    void waitForOutput(State as);
    static void effect(int channel, void* stream, int bytes, void* self);

    std::atomic<bool> halting_{false};
    bool parked_ = false; // paused after a seek, not on the mixer
    OutputWait wait_{this}; // playing (or paused) while the output is lost
    bool left_ = false;
};

} // namespace platform::media
