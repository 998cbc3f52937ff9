#pragma once
// Test stand-in for the sound system: plays nothing, records what each player
// asked for, and lets the test decide when a sound has ended. Installs itself
// for its lifetime. Players are named by their objectName() ("mp1", "mp2"...).
//
//   RecordingMediaBackend sound;
//   ... the program plays crash.wav on mp1, then start.wav ...
//   QCOMPARE(sound.played("mp1"), QStringList({"crash.wav", "start.wav"}));
//   QVERIFY(sound.cutOff("mp1", "crash.wav"));
//   sound.finish("mp2");                       // the music ran to its end
//   QCOMPARE(mp2->notifyValue(), Notify::Success);
#include "platform/media_backend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace platform {

class RecordingMediaBackend : public MediaBackend {
public:
    enum class Op {
        OpenDevice, // device without a file
        Open,       // file opened
        Play,       // a sound started from `ms` (not logged when play() lets a sound go on)
        Stop,       // halted at `ms`; `wasSounding` when it cut a sound off
        Pause,
        Resume,
        Seek,       // moved to `ms` (rewind is a seek to 0)
        Ended,      // finish() or fail(): ran to its end by itself
        Close,      // file closed at `ms`; `wasSounding` when it cut a sound off
        CloseDevice,
    };
    struct Event {
        QString player; // objectName() of the player
        const MediaPlayer* source = nullptr;
        Op op = Op::Open;
        QString file;   // empty for the device events
        DeviceType device = DeviceType::AutoSelect;
        std::int32_t ms = 0;
        bool wasSounding = false;
    };

    RecordingMediaBackend() { setMediaBackend(this); }
    ~RecordingMediaBackend() override { setMediaBackend(nullptr); }

    // Length of each file by name (as the player was given it); others last defaultLength.
    QHash<QString, std::int32_t> lengths;
    std::int32_t defaultLength = 1000;
    // Opening a file named here raises MediaError with this text.
    QHash<QString, QString> openFailures;
    // Opening a device of this type raises MediaError with this text.
    QHash<DeviceType, QString> deviceFailures;
    // What openReader() reads of a file; a file not named here cannot be read.
    struct Samples {
        int rate = 44100;
        int channels = 1;
        std::vector<float> interleaved;
    };
    QHash<QString, Samples> samples;

    std::vector<Event> events;

    // Files started on the player, in order (each actual start counts once).
    QStringList played(const QString& player) const
    {
        QStringList out;
        for (const auto& e : events)
            if (e.player == player && e.op == Op::Play)
                out << e.file;
        return out;
    }
    // Every file started by any player, in order.
    QStringList played() const
    {
        QStringList out;
        for (const auto& e : events)
            if (e.op == Op::Play)
                out << e.file;
        return out;
    }
    // Whether `file` on the player was stopped or closed while it still sounded.
    bool cutOff(const QString& player, const QString& file) const
    {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.player == player && e.file == file && e.wasSounding
                && (e.op == Op::Stop || e.op == Op::Close);
        });
    }
    // The file sounding on the player now, or an empty string.
    QString sounding(const QString& player) const
    {
        const Channel* c = channelOf(player);
        return c && c->state == State::Playing ? c->file : QString();
    }
    // The file the player holds open now, or an empty string.
    QString openFile(const QString& player) const
    {
        const Channel* c = channelOf(player);
        return c ? c->file : QString();
    }
    // The sound of the player runs to its end now (position := the end set
    // with setEnd(), else its length), and its completion report is
    // delivered before this returns.
    void finish(const QString& player) { end(player, Notify::Success); }
    // The device breaks off the sound of the player with a failure report.
    void fail(const QString& player) { end(player, Notify::Failure); }
    void clear() { events.clear(); }
    // The tempo in percent the player's open file was last given; 100 when
    // nothing is open or it was never set.
    int tempo(const QString& player) const
    {
        const Channel* c = channelOf(player);
        return c ? c->tempoPercent : 100;
    }
    // Where the player's open file was last told to stop; -1 for its end.
    std::int32_t end(const QString& player) const
    {
        const Channel* c = channelOf(player);
        return c ? c->endMs : -1;
    }

    void openDevice(const MediaPlayer& player, DeviceType type) override
    {
        if (deviceFailures.contains(type))
            throw MediaError(deviceFailures.value(type));
        log(player, Op::OpenDevice, {}, type);
    }

    std::unique_ptr<MediaChannel> open(const MediaPlayer& player, DeviceType type,
                                       const QString& file, MediaChannel::Ended ended) override
    {
        if (openFailures.contains(file))
            throw MediaError(openFailures.value(file));
        if (deviceFailures.contains(type))
            throw MediaError(deviceFailures.value(type));
        auto c = std::make_unique<Channel>(*this, player, type, file, std::move(ended));
        c->lengthMs = lengths.value(file, defaultLength);
        log(player, Op::Open, file, type);
        return c;
    }

    void closeDevice(const MediaPlayer& player) override { log(player, Op::CloseDevice, {}); }

    std::unique_ptr<SampleReader> openReader(const QString& file) override
    {
        if (!samples.contains(file))
            throw MediaError(QStringLiteral("Cannot read \"%1\"").arg(file));
        return std::make_unique<Reader>(samples.value(file));
    }

private:
    enum class State { Stopped, Playing, Paused };

    struct Reader : SampleReader {
        explicit Reader(Samples s) : from(std::move(s)) {}
        int rate() const override { return from.rate; }
        int channels() const override { return from.channels; }
        std::int64_t frames() const override { return std::int64_t(from.interleaved.size()) / from.channels; }
        long read(float* out, long want) override
        {
            const long n = long(std::min<std::int64_t>(want, frames() - at));
            std::copy_n(from.interleaved.begin() + at * from.channels, n * from.channels, out);
            at += n;
            return n;
        }
        Samples from;
        std::int64_t at = 0;
    };

    struct Channel : MediaChannel {
        Channel(RecordingMediaBackend& b, const MediaPlayer& p, DeviceType t, const QString& f,
                Ended e)
            : backend(b), player(&p), device(t), file(f), ended(std::move(e))
        {
            backend.live.push_back(this);
        }
        ~Channel() override
        {
            backend.log(*player, Op::Close, file, device, pos, state != State::Stopped);
            std::erase(backend.live, this);
        }
        void start(std::uint64_t r) override
        {
            run = r;
            state = State::Playing;
            backend.log(*player, Op::Play, file, device, pos);
        }
        void halt() override
        {
            backend.log(*player, Op::Stop, file, device, pos, state != State::Stopped);
            state = State::Stopped;
        }
        void pause() override
        {
            state = State::Paused;
            backend.log(*player, Op::Pause, file, device, pos);
        }
        void resume() override
        {
            state = State::Playing;
            backend.log(*player, Op::Resume, file, device, pos);
        }
        void seek(std::int32_t ms) override
        {
            pos = ms;
            backend.log(*player, Op::Seek, file, device, pos);
        }
        void setTempo(int percent) override { tempoPercent = percent; }
        void setEnd(std::int32_t ms) override { endMs = ms; }
        bool playing() const override { return state == State::Playing; }
        bool paused() const override { return state == State::Paused; }
        std::int32_t length() const override { return lengthMs; }
        std::int32_t position() const override { return pos; }

        RecordingMediaBackend& backend;
        const MediaPlayer* player;
        DeviceType device;
        QString file;
        Ended ended;
        State state = State::Stopped;
        std::int32_t pos = 0;
        std::int32_t lengthMs = 0;
        std::uint64_t run = 0;
        int tempoPercent = 100;
        std::int32_t endMs = -1;
    };

    Channel* channelOf(const QString& player) const
    {
        for (auto it = live.rbegin(); it != live.rend(); ++it)
            if ((*it)->player->objectName() == player)
                return *it;
        return nullptr;
    }

    void end(const QString& player, Notify how)
    {
        Channel* c = channelOf(player);
        if (!c || c->state == State::Stopped)
            return;
        c->state = State::Stopped;
        if (how == Notify::Success)
            c->pos = c->endMs >= 0 ? c->endMs : c->lengthMs;
        log(*c->player, Op::Ended, c->file, c->device, c->pos);
        c->ended(c->run, how);
        // The report is queued like one from an audio thread; deliver it now.
        QCoreApplication::sendPostedEvents(const_cast<MediaPlayer*>(c->player), QEvent::MetaCall);
    }

    void log(const MediaPlayer& player, Op op, const QString& file,
             DeviceType device = DeviceType::AutoSelect, std::int32_t ms = 0,
             bool wasSounding = false)
    {
        events.push_back({player.objectName(), &player, op, file, device, ms, wasSounding});
    }

    std::vector<Channel*> live;
};

} // namespace platform
