#pragma once
// The process's one audio output, opened when a sound is first loaded rather
// than at program start, so that nothing slow stands before the first window.
#include "device_loss.h"
#include "serial_worker.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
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

    // Opens the output now, on this thread (falling back to SDL's silent,
    // time-keeping "dummy" driver when there is no sound device), or again
    // after a quiet spell in the format it had. Throws MediaError when even
    // that fails. While a lost output is being waited for, only a real one
    // will do: false when there is none yet. For what must have the output
    // itself (the synthesizer); a sound that plays waits for it instead.
    bool ensureOpen();
    // The output's format, opening it the first time: what is loaded is
    // converted to it.
    const OutputFormat& ensureFormat();
    bool isOpen() const { return open_; }
    // Closed after a quiet spell; opens again with the next sound.
    bool asleep() const { return asleep_; }
    const OutputFormat& format() const { return format_; }
    // Closes the output; what still holds a channel must not play afterwards.
    void shutDown();

    // For a sound to play while the output is closed (after a quiet spell,
    // or lost): opens it off this thread, then calls the client's
    // outputBack() on the user-interface thread, or outputGone() when a lost
    // output did not come back within kReturnMs. The sound counts as playing
    // meanwhile.
    void waitForOutput(MixerClient* client);
    void stopWaiting(MixerClient* client);
    // How long a lost output is looked for, and how often.
    static constexpr int kReturnMs = 10000;
    static constexpr int kRetryMs = 250;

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
    // device to open again. wake() goes after the call that gave the mixer
    // its sound (play or resume), so that a settle() on the audio thread
    // cannot pause the device over it; waking a paused device costs no
    // latency, as it keeps its buffer cycle.
    static constexpr int kQuietMs = 250;
    void wake();
    // Pauses the device when nothing sounds; call after pausing a channel or
    // the music (ends and halts settle by themselves).
    void settle() { settleExcept(-1); }
    // Whether the device runs its mixing callback.
    bool awake() const;

private:
    // What an opening found: the device, or why there is none.
    struct Opening {
        bool opened = false;
        bool silent = false; // on the silent driver for want of a device
        SDL_AudioDeviceID device = 0;
        QString error;
    };

    AudioOutput() = default;
    static void channelFinished(int channel);
    static void musicFinished();
    // `ending` is a channel that the mixer is taking off right now.
    void settleExcept(int ending);
    // Opens the mixer's device, on whichever thread calls it: on any driver,
    // falling back to the silent one, or only on the driver of a lost output.
    Opening openDevice(const std::string& lostDriver) const;
    // Takes an opened device into use, on the user-interface thread.
    void adopt(const Opening& opening);
    // Starts an opening on the worker for the waiting clients.
    void requestOpen();
    // On the user-interface thread: the worker's opening is done.
    void openingDone();
    // The result of the worker's last opening, once.
    std::optional<Opening> takeFinishedOpening();
    // No output now: a lost one is looked for again in a while (while a
    // sound waits for it, and not past kReturnMs); else the waiting stop.
    void retryLater();
    void answerWaiting(bool back);
    // Closes the mixer on the worker; the audio subsystem goes too where it
    // has to be looked for again (lost, or on the silent driver).
    void close(bool quitAudio);
    // From any thread: the quiet spell starts now.
    void armSleep();
    // On the user-interface thread, when the quiet spell is over.
    void sleepIfQuiet();
    // On the user-interface thread while open: a lost device is closed and
    // what played on it waits for the output to come back.
    void checkDevice();

    std::atomic<bool> open_{false};
    bool asleep_ = false;
    bool silent_ = false;
    bool opening_ = false;   // an opening runs on the worker
    bool lost_ = false;      // a lost output is being looked for
    qint64 lostAt_ = 0;      // ms since the epoch
    std::string lostDriver_; // the driver the lost output was on
    std::vector<MixerClient*> waitingClients_;
    QPointer<QTimer> sleepTimer_; // ends the quiet spell; the application owns it
    QPointer<QTimer> deviceCheck_;
    DeviceLossWatch lossWatch_;
    std::atomic<SDL_AudioDeviceID> device_{0}; // the mixer's device, 0 when unknown
    OutputFormat format_;
    Mix_Chunk* silence_ = nullptr;
    mutable std::mutex finishedLock_;
    std::optional<Opening> finished_;
    // SDL keeps its error text for each thread, which a thread not its own
    // must give back.
    SerialWorker worker_{[] { SDL_TLSCleanup(); }};
};

} // namespace platform::media
