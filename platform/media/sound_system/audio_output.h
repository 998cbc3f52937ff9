#pragma once
// The process's one audio output, opened when a sound is first loaded rather
// than at program start, so that nothing slow stands before the first window.
#include <QPointer>
#include <QTimer>
#include <SDL.h>
#include <cstdint>
#include <vector>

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
    // The output closes after a quiet spell, on the user-interface thread:
    // take what is held (paused, or stopped where it can go on) off the
    // mixer, without reporting an end, to go on from the same place when the
    // output opens again.
    virtual void outputClosing() {}
    // The output was lost (its sound server restarted, its device unplugged),
    // on the user-interface thread: take the sound off the mixer. What is to
    // go on calls waitForOutput().
    virtual void outputLost() { outputClosing(); }
    // A sound waiting for the output: it is open again (play now), or did
    // not come back in time (stop, telling why).
    virtual void outputBack() {}
    virtual void outputGone() {}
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
    bool operator==(const OutputFormat&) const = default;
};

class AudioOutput {
public:
    static AudioOutput& instance();

    // Opens the output (falling back to SDL's silent, time-keeping "dummy"
    // driver when there is no sound device), or opens it again after a quiet
    // spell in the format it had. Throws MediaError when even that fails.
    // While a lost output is being waited for, only a real one will do:
    // false when there is none yet.
    bool ensureOpen();
    // Started by outputBack() or outputGone() once the output is open again
    // or has not come back within kReturnMs; the UI thread only.
    void waitForOutput(MixerClient* client);
    void stopWaiting(MixerClient* client);
    // How long a lost output is looked for, and how often.
    static constexpr int kReturnMs = 10000;
    static constexpr int kRetryMs = 250;
    bool isOpen() const { return open_; }
    // Closed after a quiet spell; opens again with the next sound.
    bool asleep() const { return asleep_; }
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
    // runs) while no channel and no music sounds, and after a quiet spell of
    // kQuietMs it is closed, because a paused device's thread still wakes for
    // every buffer: about 86 times a second on the silent driver, several
    // hundred through a sound server. The spell is short, so that the thread
    // also sleeps between the sounds of a match; effects closer together than
    // that share one opening, and one after a longer silence waits for the
    // device to open again (a few milliseconds: the driver stays loaded).
    // wake() goes after the call that gave the mixer its sound (play or
    // resume), so that a settle() on the audio thread cannot pause the device
    // over it; waking a paused device costs no latency, as it keeps its
    // buffer cycle. What plays calls ensureOpen() first, which opens a closed
    // one again.
    static constexpr int kQuietMs = 250;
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
    // Opens the mixer's device; `allowedChanges` as SDL_OpenAudioDevice's.
    bool openMixer(int allowedChanges);
    // From any thread: the quiet spell starts now.
    void armSleep();
    // On the user-interface thread, when the quiet spell is over.
    void sleepIfQuiet();
    // Closes the mixer; the audio subsystem goes too where it has to be
    // looked for again (lost, or on the silent driver).
    void closeMixer(bool quitAudio);
    // On the user-interface thread while open: a lost device is closed and
    // what played on it waits for the output to come back.
    void checkDevice();
    void handleLoss();
    void retry();
    QTimer* timer(QPointer<QTimer>& slot, int interval, void (AudioOutput::*tick)());

    bool open_ = false;
    bool asleep_ = false;
    QPointer<QTimer> sleepTimer_; // ends the quiet spell; the application owns it
    QPointer<QTimer> deviceCheck_, retryTimer_;
    bool silent_ = false;    // on the silent driver for want of a device
    bool waiting_ = false;   // a lost output is being looked for
    qint64 lostAt_ = 0;      // ms since the epoch
    std::vector<MixerClient*> waitingClients_;
    SDL_AudioDeviceID device_ = 0; // the mixer's device, 0 when unknown
    OutputFormat format_;
    Mix_Chunk* silence_ = nullptr;
};

} // namespace platform::media
