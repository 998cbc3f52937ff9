#pragma once
// Media players: the stand-in for the invisible media player components the
// programs were designed around. This header is the contract the programs
// code against; the implementation lives in platform/media/.
#include "platform/error.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// A failure of the media layer (the device error of the original platform).
class MediaError : public Error {
public:
    using Error::Error;
};

enum class DeviceType { AutoSelect, WaveAudio, Sequencer };
enum class Notify { Success, Superseded, Aborted, Failure };
enum class PlayerMode { NotOpen, Stopped, Playing, Paused };

class MediaChannel;

// One player. Lengths and positions are milliseconds.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    DeviceType deviceType() const { return deviceType_; }
    void setDeviceType(DeviceType type) { deviceType_ = type; }
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    // Opens the device of deviceType() with no file (the auto-open at creation).
    void openDevice();
    // Closes what the player held (a sound still playing stops), then opens
    // fileName() on the device its type (or, for AutoSelect, its extension)
    // selects. Throws MediaError with the media layer's text on failure, and
    // nothing is open afterwards. With no file name it opens the device alone.
    void open();
    // Does nothing when nothing is open.
    void close();

    // Plays from the current position and returns at once; rewinds first when
    // at the end; a sound still playing goes on. Throws "No MCI device open"
    // when nothing is open (so do the operations below, close() excepted).
    void play();
    void stop();
    // Playing: pause. Paused: resume. Otherwise nothing.
    void pause();
    void rewind();

    std::int32_t length() const;
    std::int32_t position() const;
    void setPosition(std::int32_t ms);

    // Percent of the recording's own speed, pitch kept, for what is open and
    // everything opened later; lengths and positions stay in the recording's
    // own time. 100 plays the samples exactly as decoded.
    int tempo() const { return tempo_; }
    void setTempo(int percent);

    // Where plays stop as at the recording's end, reported as a success like
    // it; nullopt (as at open) plays to the end. Kept across opens.
    std::optional<std::int32_t> end() const { return end_; }
    void setEnd(std::optional<std::int32_t> ms);

    PlayerMode mode() const;
    // The last completion notice; Success before any has arrived.
    Notify notifyValue() const { return notify_; }

signals:
    // Something was asked of the player that may change its mode or position
    // (open, close, play, stop, pause, rewind, a new position). A recording
    // reaching its end is not told: it was playing.
    void changed();
    // A play broke off because the output was lost and did not come back;
    // the position stays where it stopped.
    void outputLost();
    // A play ran to its end (or to end()) by itself, or the device broke it
    // off: the completion notice arrived with this value.
    void completed(platform::Notify how);


private:
    void requireOpen() const;
    // A completion report of the channel, delivered on the player's thread.
    void ended(std::uint64_t openGeneration, std::uint64_t run, Notify how);

    DeviceType deviceType_ = DeviceType::AutoSelect;
    QString fileName_;
    bool deviceOpen_ = false;
    std::unique_ptr<MediaChannel> channel_;
    Notify notify_ = Notify::Success;
    int tempo_ = 100;
    std::optional<std::int32_t> end_;
    bool noticePending_ = false;        // a play awaits its completion notice
    std::uint64_t openGeneration_ = 0;  // reports of a closed channel are stale
    std::uint64_t playGeneration_ = 0;  // reports of an earlier run are stale
};

} // namespace platform
