// The real SDL2_mixer backend through a desktop's sound server (PipeWire with
// its PulseAudio server, started by with_sound_server.sh), checked against
// what the server's null sink really played: recorded from its monitor.
#include "platform/media_player.h"
#include "support/monitor_recording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <SDL_mixer.h>
#include <climits>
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

// SDL's output threads ("SDLAudioP2" and the like) of this process.
int audioThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio"))
            ++count;
    }
    return count;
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

void openFile(MediaPlayer& p, DeviceType type, const QString& file)
{
    p.setDeviceType(type);
    p.setFileName(file);
    p.open();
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

    // The server restarted while a recording plays: it goes on from where it
    // was as soon as the server is back; while the server is away no audio
    // thread is left waking for nothing.
    void aRecordingGoesOnAfterTheServerRestarts()
    {
        const QString file = path("lesson.wav");
        writeWave(file, soundServerRate(), tone(soundServerRate(), 60));
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, file);
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > 500, kPatience);
        QVERIFY(sinkSounds());

        soundServer("stop");
        const int before = p.position();
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, kPatience);
        QTest::qWait(500);
        const int held = p.position();
        QVERIFY2(held >= before - 100 && held < before + 1000,
                 qPrintable(QStringLiteral("%1 after %2").arg(held).arg(before)));
        QCOMPARE(p.mode(), PlayerMode::Playing);

        soundServer("start");
        QTRY_VERIFY_WITH_TIMEOUT(sinkSounds(), kPatience);
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > held + 500, kPatience);
        QVERIFY2(p.position() < held + 30000, qPrintable(QString::number(p.position())));
    }
};

QTEST_MAIN(MediaSoundServerTest)
#include "media_sound_server_test.moc"
