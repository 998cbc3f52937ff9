// The real SDL2_mixer backend through a desktop's sound server (PipeWire with
// its PulseAudio server, started by with_sound_server.sh), checked against
// what the server's null sink really played: recorded from its monitor.
#include "platform/media_player.h"
#include "support/monitor_recording.h"

#include <QTemporaryDir>
#include <QTest>
#include <SDL_mixer.h>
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
        const long from = firstLoud(monitor.samples()), fileFrom = firstLoud(played);
        QVERIFY(from % 2 == fileFrom % 2);
        const long count = long(played.size()) - fileFrom;
        QTRY_VERIFY_WITH_TIMEOUT(long(monitor.samples().size()) - from >= count, kPatience);
        const std::vector<qint16>& heard = monitor.stop();
        int worst = 0;
        long worstAt = 0;
        for (long i = 0; i < count; ++i) {
            const int d = std::abs(int(heard[size_t(from + i)]) - int(played[size_t(fileFrom + i)]));
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        // The server mixes in floating point: a step of the last bit is all
        // it may change.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 off at sample %2").arg(worst).arg(worstAt)));
    }
};

QTEST_MAIN(MediaSoundServerTest)
#include "media_sound_server_test.moc"
