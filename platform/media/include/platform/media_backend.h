#pragma once
// What a MediaPlayer asks of the sound system. The player keeps the rules
// (auto-rewind, completion notices, "No MCI device open"); a backend only
// loads, plays and measures. The real backend is SDL2_mixer; tests install a
// RecordingMediaBackend (recording_media_backend.h) instead.
#include "platform/media_player.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// One file opened on a device for one player. Every call comes from the
// player's (the user-interface) thread.
class MediaChannel {
public:
    // Reported when a play runs to its end by itself (Success), breaks off
    // because the device failed (Failure) or because another player took the
    // one music stream (Aborted); never for halt(), pause() or destruction.
    // `run` is the number given to the start() that ended. May be called from
    // any thread, never after the channel is destroyed.
    using Ended = std::function<void(std::uint64_t run, Notify how)>;

    virtual ~MediaChannel() = default;

    // Plays from the current position; playing on to the end is reported
    // through Ended with this run number.
    virtual void start(std::uint64_t run) = 0;
    // Stops; the position stays where the sound was.
    virtual void halt() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Moves to ms (already clamped to 0..length()); a playing sound goes on
    // from there.
    virtual void seek(std::int32_t ms) = 0;

    // Plays at `percent` of the recording's own speed with its pitch kept;
    // lengths and positions stay in the recording's own time. Recordings
    // decoded as a stream follow it; effects and MIDI play as written.
    virtual void setTempo(int /*percent*/) {}
    // Plays stop at `ms` (recording time, within the length) as at the end:
    // reported through Ended as Success, the position left there. A negative
    // value plays to the end again. Effects and MIDI ignore it.
    virtual void setEnd(std::int32_t /*ms*/) {}

    virtual bool playing() const = 0; // sounding now (not paused, not ended)
    virtual bool paused() const = 0;
    virtual std::int32_t length() const = 0;
    virtual std::int32_t position() const = 0;
    // Played to the end, so that the next play starts from the beginning.
    virtual bool atEnd() const { return position() >= length(); }
    // The last run ended in Failure because the output was lost (a sound
    // server gone and not back in time), not because of the file.
    virtual bool lostOutput() const { return false; }
};

// A recording's samples from its start, for a summary of the whole of it:
// opened on one thread and then read on any one other.
class SampleReader {
public:
    virtual ~SampleReader() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Length in sample frames.
    virtual std::int64_t frames() const = 0;
    // Interleaved frames into out; 0 at the end, -1 on a damaged stream.
    virtual long read(float* out, long frames) = 0;
};

class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // The device without a file (a player's auto-open). Throws MediaError when
    // the device cannot be used.
    virtual void openDevice(const MediaPlayer& player, DeviceType type) = 0;
    // Opens `file` on `type` (AutoSelect: chosen by the extension). Throws
    // MediaError with the media layer's text on failure.
    virtual std::unique_ptr<MediaChannel> open(const MediaPlayer& player, DeviceType type,
                                               const QString& file, MediaChannel::Ended ended) = 0;
    // The player has closed its device (with or without a file).
    virtual void closeDevice(const MediaPlayer& /*player*/) {}
    // `file` read as a recording, decoded as a player would. Throws
    // MediaError when it cannot be (a sound system that reads no samples).
    virtual std::unique_ptr<SampleReader> openReader(const QString& file)
    {
        throw MediaError(QStringLiteral("Cannot read \"%1\"").arg(file));
    }
};

// The backend in force: SDL2_mixer unless a test installed its own. The
// sound system's library is opened by the first call; throws MediaError when
// it cannot be.
MediaBackend& mediaBackend();
// The General MIDI sound font of the sequencer: Debian's TimGM6mb unless set.
// Set by path, never through the system's default link, whose target changes
// with whatever other sound font is installed.
// Both live in the sound system's library (platform_media_sdl): only code
// linked with it calls them.
QString soundFont();
void setSoundFont(const QString& path);

// Installs a replacement (nullptr restores SDL2_mixer); the caller keeps
// ownership, and it must be installed before and outlive every player that
// opens through it.
void setMediaBackend(MediaBackend* replacement);

} // namespace platform
