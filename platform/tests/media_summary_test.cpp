// The loudness summary of a recording, read by the real sound system from
// files the test writes, against the samples read back from the same files.
#include "platform/media_backend.h"
#include "platform/recording_summary.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
// Every 10 ms step gets a loudness of its own, its loudest sample at a random
// frame of a random channel, so a step that takes a frame of its neighbour
// shows.
std::vector<float> steppedSignal(int rate, int channels, double seconds)
{
    // The fixed seed gives the same signal on each run, so a step that fails once fails again.
    std::mt19937 random(7);
    std::vector<float> samples(size_t(std::lround(seconds * rate)) * size_t(channels));
    // A noise floor of at most 0.02 in every channel keeps quiet steps from being pure silence. On
    // the 0 to 255 scale it reaches 5 at most, and it decides the peak where the step's own level
    // is 0, as in step 0.
    for (float& s : samples)
        s = float(std::uniform_real_distribution<>(-0.02, 0.02)(random));
    const long frames = long(samples.size()) / channels;
    for (long step = 0;; ++step) {
        // Multiplying before dividing keeps the borders from drifting: at 22050 Hz steps 1, 2 and
        // 3 begin at frames 220, 441 and 661, where a fixed 220 frames a step would fall behind by
        // one frame every two steps. expectedPeak() must cut the steps the same way.
        const long first = step * rate / 100;
        const long last = std::min(frames, (step + 1) * rate / 100);
        if (first >= frames)
            break;
        // The distribution includes both ends, hence last - 1. The break above guarantees at least
        // one frame here, since first lies before the end.
        const long at = std::uniform_int_distribution<long>(first, last - 1)(random);
        const int channel = std::uniform_int_distribution<int>(0, channels - 1)(random);
        // Levels go 0, -0.37, 0.74, -0.11 and repeat only after 100 steps, because 37 and 100
        // share no factor. The alternating sign makes a summary that ignores negative samples fail
        // on odd steps.
        samples[size_t(at * channels + channel)] = float((step % 2 ? -1 : 1) * ((step * 37) % 100) / 100.0);
    }
    return samples;
}

void writeWav(const QString& path, int rate, int channels, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    // Float samples are stored as they are, so the file holds exactly the values that
    // expectedPeak() works from.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
    QVERIFY(f);
    // libsndfile counts frames here, one sample for each channel, hence the division by the
    // channel count.
    QCOMPARE(sf_writef_float(f, samples.data(), sf_count_t(samples.size()) / channels),
             sf_count_t(samples.size()) / channels);
    sf_close(f);
}

// Takes the largest absolute sample of all channels within one step, limits it to 1 and rounds it
// onto 0 to 255: a peak of 0.37 is 94.35 and gives 94.
std::uint8_t expectedPeak(const std::vector<float>& samples, int rate, int channels, long step)
{
    const long frames = long(samples.size()) / channels;
    const long first = step * rate / 100;
    const long last = std::min(frames, (step + 1) * rate / 100);
    float peak = 0;
    // The samples are interleaved, so the frames first to last - 1 are one unbroken run of
    // indexes.
    for (long i = first * channels; i < last * channels; ++i)
        peak = std::max(peak, std::fabs(samples[size_t(i)]));
    return std::uint8_t(std::lround(std::min(peak, 1.0f) * 255));
}
} // namespace

class MediaSummaryTest : public QObject {
    Q_OBJECT

private slots:
    void summarisesEveryStepOfTheFile_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("seconds");
        QTest::newRow("44.1 kHz mono") << 44100 << 1 << 3.0;
        QTest::newRow("48 kHz stereo") << 48000 << 2 << 2.5;
        // 220.5 frames a step: the steps must not drift.
        QTest::newRow("22.05 kHz stereo, a part step at the end") << 22050 << 2 << 4.003;
        QTest::newRow("8 kHz six channels") << 8000 << 6 << 1.0;
    }

    void summarisesEveryStepOfTheFile()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, seconds);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("signal.wav"));
        const std::vector<float> samples = steppedSignal(rate, channels, seconds);
        writeWav(file, rate, channels, samples);

        platform::RecordingSummary summary;
        QSignalSpy done(&summary, &platform::RecordingSummary::done);
        summary.start(file);
        // Straight after start() the result must still be pending; the wait below runs the event
        // loop, which lets the summary complete.
        QVERIFY(!summary.finished());
        QTRY_VERIFY_WITH_TIMEOUT(summary.finished(), 60000);
        QCOMPARE(done.count(), 1);

        const long frames = long(samples.size()) / channels;
        // A part step counts as a whole one: 4.003 s at 22050 Hz is 88266 frames, or 400.3 steps,
        // so 401. The small subtraction keeps a rounding error from adding a step when the
        // division comes out even.
        const long steps = long(std::ceil(double(frames) * 100 / rate - 1e-9));
        QCOMPARE(summary.steps(), steps);
        QCOMPARE(summary.ready(), steps);
        for (long step = 0; step < steps; ++step)
            QCOMPARE(int(summary.peakOf(step, step + 1)), int(expectedPeak(samples, rate, channels, step)));
        std::uint8_t loudest = 0;
        for (long step = 0; step < steps; ++step)
            loudest = std::max(loudest, expectedPeak(samples, rate, channels, step));
        QCOMPARE(summary.peakOf(0, steps), loudest);
        // A range wholly past the end is allowed and reads as silence.
        QCOMPARE(int(summary.peakOf(steps, steps + 10)), 0);
    }

    void aFileThatCannotBeReadGivesAnEmptySummary()
    {
        QTemporaryDir dir;
        const QString notSound = dir.filePath(QStringLiteral("anteckningar.wav"));
        QFile f(notSound);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("inte ljud alls");
        f.close();
        // The first file exists but holds plain text; the second is never created. Both must end
        // in the same way, with one done signal and no steps.
        for (const QString& file : {notSound, dir.filePath(QStringLiteral("saknas.wav"))}) {
            platform::RecordingSummary summary;
            QSignalSpy done(&summary, &platform::RecordingSummary::done);
            summary.start(file);
            QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 60000);
            QVERIFY(summary.finished());
            QCOMPARE(summary.steps(), 0);
            QCOMPARE(int(summary.peakOf(0, 100)), 0);
        }
    }

    void aNewStartForgetsTheOldFile()
    {
        QTemporaryDir dir;
        const QString longFile = dir.filePath(QStringLiteral("lang.wav"));
        const QString shortFile = dir.filePath(QStringLiteral("kort.wav"));
        writeWav(longFile, 44100, 2, steppedSignal(44100, 2, 60));
        const std::vector<float> shortSamples = steppedSignal(48000, 1, 0.5);
        writeWav(shortFile, 48000, 1, shortSamples);

        platform::RecordingSummary summary;
        QSignalSpy done(&summary, &platform::RecordingSummary::done);
        summary.start(longFile);
        summary.start(shortFile); // the first worker is stopped, its reports stale
        QTRY_VERIFY_WITH_TIMEOUT(summary.finished(), 60000);
        // Half a second at 48 kHz is 24000 frames of 480 a step, so 50 steps; the long file would
        // give 6000.
        QCOMPARE(summary.steps(), 50);
        QCOMPARE(summary.peakOf(10, 11), expectedPeak(shortSamples, 48000, 1, 10));
        // The first worker was joined before the second began, so whatever it
        // reported is queued by now; delivered, it must not count.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(done.count(), 1);
        summary.start(longFile);
        summary.clear(); // stops a worker in the middle
        // clear() takes effect at once: no event loop runs between it and these checks.
        QCOMPARE(summary.steps(), 0);
        QVERIFY(summary.finished());
    }
};

// The core application made here has the event loop that the waits and the queued signals need,
// without a display.
QTEST_GUILESS_MAIN(MediaSummaryTest)
#include "media_summary_test.moc"
