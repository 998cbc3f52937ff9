// The real SDL2_mixer backend through a desktop's sound server (PipeWire with
// its PulseAudio server, started by with_sound_server.sh), checked against
// what the server's null sink really played: recorded from its monitor.
#include "platform/media_player.h"
#include "audio_output.h"
#include "support/audio_threads.h"
#include "support/monitor_recording.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <SDL_mixer.h>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <random>
#include <sndfile.h>

using namespace platform;

namespace {

// Long enough for a machine whose cores are all busy.
constexpr int kPatience = 30000;

// Stereo 16-bit samples as a WAV at `rate`.
void writeWave(const QString& path, int rate, const std::vector<qint16>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
    QVERIFY(f);
    sf_writef_short(f, samples.data(), sf_count_t(samples.size() / 2));
    sf_close(f);
}

// `seconds` of noise at half scale after a tenth of a second of silence.
std::vector<qint16> noise(int rate, double seconds)
{
    std::vector<qint16> s(size_t(2 * rate * (seconds + 0.1)), 0);
    std::mt19937 random(23);
    std::uniform_int_distribution<int> value(-16000, 16000);
    for (size_t i = size_t(2 * rate / 10); i < s.size(); ++i)
        s[i] = qint16(value(random));
    return s;
}

// Index of the first sample louder than `level`, or -1.
long firstLoud(const std::vector<qint16>& s, int level = 2000)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(int(s[i])) > level)
            return long(i);
    return -1;
}

// A tone at `rate`, half scale, for `seconds`.
std::vector<qint16> tone(int rate, double seconds)
{
    std::vector<qint16> s(size_t(2 * rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(16000 * std::sin(2 * M_PI * 440 * double(i / 2) / rate));
    return s;
}

// The server stopped, started or restarted, as a session does with its audio.
void soundServer(const char* what)
{
    QCOMPARE(QProcess::execute(QStringLiteral("bash"), {qEnvironmentVariable("SOUND_SERVER_CONTROL"), what}), 0);
}

// Closed after a quiet spell.
bool outputAsleep()
{
    return platform::media::AudioOutput::instance().asleep();
}

// Whether the sink plays something loud now.
bool sinkSounds()
{
    MonitorRecording monitor;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QTest::qWait(50);
        if (firstLoud(monitor.samples()) >= 0)
            return true;
    }
    return false;
}

// The server that the output talks to (PipeWire itself through SDL's
// PipeWire driver, else its PulseAudio server) stopped (SIGSTOP) while this
// lives, as a server too busy to answer; a watchdog thaws it after
// kFrozenMs in any case, so that a test which waits for it fails rather
// than hangs.
class FrozenServer {
public:
    static constexpr int kFrozenMs = 10000;
    FrozenServer()
    {
        const bool direct = QByteArray(SDL_GetCurrentAudioDriver()) == "pipewire";
        pid_ = soundServerPid(direct ? QStringLiteral("pipewire") : QStringLiteral("pipewire-pulse"));
        if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0)
            qFatal("cannot stop the sound server");
        watchdog_ = std::thread([this] {
            std::unique_lock lock(lock_);
            if (!done_.wait_for(lock, std::chrono::milliseconds(kFrozenMs), [this] { return over_; }))
                thawed_ = true;
            ::kill(pid_, SIGCONT);
        });
    }
    ~FrozenServer()
    {
        {
            std::lock_guard lock(lock_);
            over_ = true;
        }
        done_.notify_all();
        watchdog_.join();
    }
    // The watchdog had to thaw it: what the test waited for waited for the server.
    bool thawed() const { return thawed_; }

private:
    pid_t pid_ = 0;
    std::mutex lock_;
    std::condition_variable done_;
    bool over_ = false;
    std::atomic<bool> thawed_{false};
    std::thread watchdog_;
};

void openFile(MediaPlayer& p, DeviceType type, const QString& file)
{
    p.setDeviceType(type);
    p.setFileName(file);
    p.open();
}

// A recording of a tone at the server's rate, `seconds` long, playing and
// past `fromMs`.
void playTone(MediaPlayer& p, const QString& file, double seconds, int fromMs)
{
    writeWave(file, soundServerRate(), tone(soundServerRate(), seconds));
    openFile(p, DeviceType::AutoSelect, file);
    p.play();
    QTRY_VERIFY_WITH_TIMEOUT(p.position() > fromMs, kPatience);
}

} // namespace

class MediaSoundServerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(soundServerRate() > 0, "run under with_sound_server.sh");
    }

    // Through PipeWire the output goes to it directly, not through its
    // PulseAudio server: that second daemon handling every buffer cost more
    // than the playing itself (see the README's figures).
    void playsThroughTheServersOwnDriver()
    {
        const QString file = path("short.wav");
        writeWave(file, soundServerRate(), noise(soundServerRate(), 0.2));
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, file);
        QCOMPARE(QByteArray(SDL_GetCurrentAudioDriver()), QByteArray("pipewire"));
    }

    // Opened at the rate the server runs at, a recording at that rate
    // reaches the sink sample for sample: not resampled here and again there.
    void aRecordingAtTheServersRateIsPlayedSampleForSample()
    {
        const int rate = soundServerRate();
        const std::vector<qint16> played = noise(rate, 2);
        const QString file = path("noise.wav");
        writeWave(file, rate, played);
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, file);
        int outputRate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&outputRate, &format, &channels);
        QCOMPARE(outputRate, rate);

        MonitorRecording monitor;
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(firstLoud(monitor.samples()) >= 0, kPatience);
        // From the first loud frame of each (a sample at the threshold may
        // be louder in one than in the other by its last bit).
        const long from = firstLoud(monitor.samples()) / 2 * 2, fileFrom = firstLoud(played) / 2 * 2;
        const long count = long(played.size()) - fileFrom;
        QTRY_VERIFY_WITH_TIMEOUT(long(monitor.samples().size()) - from >= count + 4, kPatience);
        const std::vector<qint16>& heard = monitor.stop();
        // The best of the alignments a frame either side.
        int worst = INT_MAX;
        long worstAt = 0;
        for (long shift = std::max(-from, -2L); shift <= 2; shift += 2) {
            int worstHere = 0;
            long at = 0;
            for (long i = 0; i < count; ++i) {
                const int d = std::abs(int(heard[size_t(from + shift + i)]) - int(played[size_t(fileFrom + i)]));
                if (d > worstHere) {
                    worstHere = d;
                    at = i;
                }
            }
            if (worstHere < worst) {
                worst = worstHere;
                worstAt = at;
            }
        }
        // The server mixes in floating point: a step of the last bit is all
        // it may change.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 off at sample %2").arg(worst).arg(worstAt)));
    }

    // A program that found no server at its first sound (started before
    // the session's audio) hears the next sound once the server is there.
    // The output keeps the format of its first opening, so this runs in a
    // process of its own.
    void aProgramThatFoundNoServerFindsItLater()
    {
        if (!qEnvironmentVariableIsSet("FIRST_SOUND_WITHOUT_SERVER"))
            QSKIP("runs in a process of its own");
        soundServer("stop");
        const QString file = path("beep.wav");
        writeWave(file, soundServerRate(), tone(soundServerRate(), 0.3));
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, file);
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(outputAsleep(), kPatience);

        soundServer("start");
        MonitorRecording monitor;
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(firstLoud(monitor.samples()) >= 0, kPatience);
    }

    // The server restarted while a recording plays: it goes on from where it
    // was as soon as the server is back; while the server is away no audio
    // thread is left waking for nothing. An effect and the music after it
    // are heard as well.
    void soundComesBackAfterTheServerRestarts()
    {
        MediaPlayer p;
        playTone(p, path("lesson.wav"), 60, 500);
        QVERIFY(sinkSounds());

        soundServer("stop");
        const int before = p.position();
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, kPatience);
        const int held = p.position();
        QVERIFY2(held >= before - 100 && held < before + 1000,
                 qPrintable(QStringLiteral("%1 after %2").arg(held).arg(before)));
        QCOMPARE(p.mode(), PlayerMode::Playing);

        soundServer("start");
        QTRY_VERIFY_WITH_TIMEOUT(sinkSounds(), kPatience);
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > held + 500, kPatience);
        QVERIFY2(p.position() < held + 30000, qPrintable(QString::number(p.position())));
        p.stop();

        // Restarted again while the output sleeps: the next sound connects afresh.
        QTRY_VERIFY_WITH_TIMEOUT(outputAsleep(), kPatience);
        soundServer("restart");
        const QString beep = path("beep.wav");
        writeWave(beep, soundServerRate(), tone(soundServerRate(), 1));
        MediaPlayer effect;
        openFile(effect, DeviceType::WaveAudio, beep);
        MonitorRecording monitor;
        effect.play();
        QTRY_VERIFY_WITH_TIMEOUT(firstLoud(monitor.samples()) >= 0, kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(effect.notifyValue(), Notify::Success, kPatience);
    }

    // A server that does not come back: the recording stops where it was,
    // saying why, and plays again once there is a server.
    void aRecordingStopsWithItsPlaceKeptWhenTheServerStaysAway()
    {
        MediaPlayer p;
        QSignalSpy lost(&p, &MediaPlayer::outputLost);
        playTone(p, path("lesson2.wav"), 60, 500);

        soundServer("stop");
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, kPatience + platform::media::AudioOutput::kReturnMs);
        QVERIFY(p.mode() != PlayerMode::Playing);
        const int held = p.position();
        QVERIFY2(held > 500 && held < 30000, qPrintable(QString::number(held)));
        QCOMPARE(audioThreads(), 0);

        soundServer("start");
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(sinkSounds(), kPatience);
        QVERIFY2(p.position() >= held, qPrintable(QStringLiteral("%1 after %2").arg(p.position()).arg(held)));
        QCOMPARE(lost.count(), 1);
    }

    // A server that answers nothing for longer than a second has not gone
    // (a busy machine, a session manager yet to link the stream): the
    // recording goes on when it answers again, on the same output, which
    // was never closed and opened again meanwhile.
    void aStalledServerIsNoLostOne()
    {
        MediaPlayer p;
        QSignalSpy lost(&p, &MediaPlayer::outputLost);
        playTone(p, path("lesson4.wav"), 60, 300);
        const QStringList threads = audioThreadIds();
        QCOMPARE(threads.size(), 1);
        {
            FrozenServer frozen;
            // Past what the output counts as a stall, with some checks to spare.
            QTest::qWait((platform::media::DeviceLossWatch::kStalledChecks + 4) * platform::media::AudioOutput::kRetryMs);
            QVERIFY(!frozen.thawed());
        }
        const int held = p.position();
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > held + 300, kPatience);
        QVERIFY(sinkSounds());
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QCOMPARE(audioThreadIds(), threads);
        QCOMPARE(lost.count(), 0);
    }

    // A server slow to answer (here: stopped outright) never holds the
    // user-interface thread: opening the output after a quiet spell, and
    // closing it after the next, go on beside it.
    void aServerSlowToAnswerNeverHoldsTheInterface()
    {
        const QString beep = path("beep2.wav");
        writeWave(beep, soundServerRate(), tone(soundServerRate(), 0.2));
        MediaPlayer effect;
        openFile(effect, DeviceType::WaveAudio, beep);
        effect.play();
        QTRY_COMPARE_WITH_TIMEOUT(effect.notifyValue(), Notify::Success, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(outputAsleep(), kPatience);

        {
            FrozenServer frozen;
            effect.play();
            QCOMPARE(effect.mode(), PlayerMode::Playing);
            QVERIFY2(!frozen.thawed(), "play() waited for the server");
        }
        QTRY_COMPARE_WITH_TIMEOUT(effect.notifyValue(), Notify::Success, kPatience);

        // Frozen while the output is open: the close after the quiet spell
        // waits for the server off this thread.
        MediaPlayer p;
        playTone(p, path("lesson3.wav"), 10, 300);
        {
            FrozenServer frozen;
            p.stop();
            bool spellOver = false;
            QTimer::singleShot(3 * platform::media::AudioOutput::kQuietMs, [&] { spellOver = true; });
            QTRY_VERIFY_WITH_TIMEOUT(spellOver, kPatience);
            QVERIFY2(!frozen.thawed(), "the interface waited for the server");
        }
        QTRY_VERIFY_WITH_TIMEOUT(outputAsleep(), kPatience);
    }
};

QTEST_MAIN(MediaSoundServerTest)
#include "media_sound_server_test.moc"
