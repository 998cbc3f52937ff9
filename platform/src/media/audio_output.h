#pragma once
// The process's one audio output, opened when a sound is first loaded rather
// than at program start, so that nothing slow stands before the first window.
#include <SDL.h>
#include <cstdint>

struct Mix_Chunk;

namespace platform::media {

// Owner of a mixer channel or of the music stream. Told, with the mixer's
// lock held and from any thread, that its sound has stopped.
class MixerClient {
public:
    virtual ~MixerClient() = default;
    virtual void mixerStopped() = 0;
    // Another client took the music stream this one played on.
    virtual void musicTaken() {}
};

// Effects and MIDI music share the one output. At full scale each, a start
// (the intro, a speed sound and the music together: two effects peaking at
// -1 dBFS and music touching full scale) clipped. These gains, of the mixer's
// 128, leave room for that: 2 × 0.89 × 48/128 + 32/128 < 1. A recording plays
// alone and keeps the full scale.
constexpr int kEffectVolume = 48;
constexpr int kMusicVolume = 32;
constexpr int kRecordingVolume = 128;

struct OutputFormat {
    int frequency = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    int bytesPerFrame() const { return channels * SDL_AUDIO_BITSIZE(format) / 8; }
};

class AudioOutput {
public:
    static AudioOutput& instance();

    // Opens the output (falling back to SDL's silent, time-keeping "dummy"
    // driver when there is no sound device). Throws MediaError when even that fails.
    void ensureOpen();
    bool isOpen() const { return open_; }
    const OutputFormat& format() const { return format_; }
    // Closes the output; what still holds a channel must not play afterwards.
    void shutDown();

    // A mixer channel of the client's own; grows the mixer when all are taken.
    int takeChannel(MixerClient* client);
    void releaseChannel(int channel);

    // The client that the music stream plays for now; the previous one (if
    // another) is returned so that it can learn it lost the stream.
    MixerClient* takeMusic(MixerClient* client);
    void releaseMusic(MixerClient* client);
    bool ownsMusic(const MixerClient* client) const;

    // A chunk of silence that a channel can loop while an effect writes into it.
    Mix_Chunk* silence() const { return silence_; }

    // Idle means idle: the device is paused (its mixing callback no longer
    // runs) while no channel and no music sounds. wake() goes after the call
    // that gave the mixer its sound (play or resume), so that a settle() on
    // the audio thread cannot pause the device over it; waking costs no
    // latency, as the device keeps its buffer cycle while paused.
    void wake();
    // Pauses the device when nothing sounds; call after pausing a channel or
    // the music (ends and halts settle by themselves).
    void settle() { settleExcept(-1); }
    // Whether the device runs its mixing callback.
    bool awake() const;

private:
    AudioOutput() = default;
    static void channelFinished(int channel);
    static void musicFinished();
    // `ending` is a channel that the mixer is taking off right now.
    void settleExcept(int ending);

    bool open_ = false;
    SDL_AudioDeviceID device_ = 0; // the mixer's device, 0 when unknown
    OutputFormat format_;
    Mix_Chunk* silence_ = nullptr;
};

} // namespace platform::media
