// A recording played slower through the real SDL2_mixer backend on the silent
// driver: what reaches the output keeps its pitch, lasts as long as the tempo
// says, starts where it was asked to, and at 100 % is the recording itself.
#include "platform/media_player.h"
#include "support/test_signal.h"

#include <QTemporaryDir>
#include <QTest>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr int kRate = 44100;

// Keeps the left channel of the final mix (signed 16-bit stereo) once armed.
struct Capture {
    std::vector<Sint16> left = std::vector<Sint16>(size_t(kRate) * 12);
    std::atomic<long> kept{0};
    std::atomic<bool> armed{false};
    std::atomic<long long> frames{0}; // every frame that went out

    void arm()
    {
        armed = false;
        kept = 0;
        armed = true;
    }
    static void listen(void* self, Uint8* stream, int bytes)
    {
        auto* c = static_cast<Capture*>(self);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int n = bytes / 4;
        if (c->armed) {
            long at = c->kept;
            for (int i = 0; i < n && at < long(c->left.size()); ++i)
                c->left[size_t(at++)] = s[2 * i];
            c->kept = at;
        }
        c->frames += n;
    }
    long firstLoud(long from = 0) const
    {
        for (long i = from; i < kept; ++i)
            if (std::abs(int(left[size_t(i)])) > 3000)
                return i;
        return -1;
    }
    long lastLoud() const
    {
        for (long i = kept - 1; i >= 0; --i)
            if (std::abs(int(left[size_t(i)])) > 3000)
                return i;
        return -1;
    }
};
Capture capture;

// Frequency by rising zero crossings over [from, to).
double frequency(const std::vector<Sint16>& s, long from, long to)
{
    long first = -1, last = -1, crossings = 0;
    for (long i = from + 1; i < to; ++i)
        if (s[size_t(i - 1)] < 0 && s[size_t(i)] >= 0) {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    return crossings < 2 ? 0 : (crossings - 1) * double(kRate) / double(last - first);
}

// The largest second difference over [from, to): a step between two blocks
// of the stretcher stands out far above that of a smooth tone.
int sharpestBend(const std::vector<Sint16>& s, long from, long to)
{
    int most = 0;
    for (long i = from + 2; i < to; ++i)
        most = std::max(most, std::abs(int(s[size_t(i)]) - 2 * int(s[size_t(i - 1)]) + int(s[size_t(i - 2)])));
    return most;
}

// The output the mixer gets from `file` as recorded: its float samples
// through the one format conversion to the output's 16-bit stereo.
std::vector<Sint16> convertedLeft(const QString& file)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(file.toUtf8().constData(), SFM_READ, &info);
    std::vector<float> in(size_t(info.frames * info.channels));
    sf_readf_float(f, in.data(), info.frames);
    sf_close(f);
    SDL_AudioStream* s = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(info.channels), info.samplerate,
                                            AUDIO_S16SYS, 2, kRate);
    SDL_AudioStreamPut(s, in.data(), int(in.size() * sizeof(float)));
    SDL_AudioStreamFlush(s);
    std::vector<Sint16> stereo(size_t(SDL_AudioStreamAvailable(s)) / sizeof(Sint16));
    SDL_AudioStreamGet(s, stereo.data(), int(stereo.size() * sizeof(Sint16)));
    SDL_FreeAudioStream(s);
    std::vector<Sint16> left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = stereo[2 * i];
    return left;
}

} // namespace

class MediaTempoTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    static void open(MediaPlayer& p, const QString& file, int tempo)
    {
        p.setTempo(tempo);
        p.setFileName(file);
        p.open();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Opening the first file opens the output; then the capture can listen.
        const QString warm = path("warm.wav");
        writeTone(warm, SignalKind::Wav, 0.1);
        MediaPlayer p;
        open(p, warm, 100);
        Mix_SetPostMix(&Capture::listen, &capture);
    }

    // Two seconds of a 440 Hz tone played through to its end.
    void slowerKeepsPitchAndLastsLonger_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tempo");
        QTest::newRow("wav 60 %") << int(SignalKind::Wav) << 60;
        QTest::newRow("wav 50 %") << int(SignalKind::Wav) << 50;
        QTest::newRow("mp3 60 %") << int(SignalKind::Mp3Constant) << 60;
        QTest::newRow("wav 100 %") << int(SignalKind::Wav) << 100;
        QTest::newRow("mp3 100 %") << int(SignalKind::Mp3Constant) << 100;
    }
    void slowerKeepsPitchAndLastsLonger()
    {
        QFETCH(int, kind);
        QFETCH(int, tempo);
        const QString file = path(QStringLiteral("tone%1.%2").arg(tempo).arg(kind == int(SignalKind::Wav) ? "wav" : "mp3"));
        writeTone(file, SignalKind(kind), 2.0);
        MediaPlayer p;
        open(p, file, tempo);
        QCOMPARE(p.length(), 2000);
        capture.arm();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.mode() == PlayerMode::Stopped, 30000);
        QCOMPARE(p.notifyValue(), Notify::Success);
        QCOMPARE(p.position(), 2000);

        const long first = capture.firstLoud(), last = capture.lastLoud();
        QVERIFY(first >= 0);
        const double seconds = double(last - first) / kRate;
        const double wanted = 2.0 * 100 / tempo;
        QVERIFY2(std::abs(seconds / wanted - 1) < 0.02,
                 qPrintable(QStringLiteral("lasted %1 s, wanted %2 s").arg(seconds).arg(wanted)));
        const long from = first + (last - first) / 10, to = last - (last - first) / 10;
        const double hz = frequency(capture.left, from, to);
        QVERIFY2(std::abs(hz / 440 - 1) < 0.02, qPrintable(QStringLiteral("%1 Hz").arg(hz)));
        // A smooth half-scale 440 Hz tone bends by at most about 65 per sample.
        const int bend = sharpestBend(capture.left, from, to);
        QVERIFY2(bend < 200, qPrintable(QStringLiteral("a bend of %1").arg(bend)));
    }

    // A stamp plays from the same point of the recording at any tempo, and
    // the position counts the recording's time. The tone begins at 2 s: played
    // from there it sounds at once; from earlier, after what lies between at
    // the tempo. The stretcher may move an onset inside the recording by part
    // of its search window (some 30 ms of the recording), never its start.
    void playsFromTheSamePointAtAnyTempo_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("from");
        QTest::newRow("60 %, at the tone") << 60 << 2000;
        QTest::newRow("60 %, 0.5 s before") << 60 << 1500;
        QTest::newRow("50 %, 0.2 s before") << 50 << 1800;
        QTest::newRow("100 %, at the tone") << 100 << 2000;
        QTest::newRow("100 %, 0.5 s before") << 100 << 1500;
    }
    void playsFromTheSamePointAtAnyTempo()
    {
        QFETCH(int, tempo);
        QFETCH(int, from);
        const QString file = path(QStringLiteral("late%1-%2.wav").arg(tempo).arg(from));
        writeTone(file, SignalKind::Wav, 4.0, [](double t) { return t < 2.0; });
        MediaPlayer p;
        open(p, file, tempo);
        p.setPosition(from);
        QCOMPARE(p.position(), from);
        capture.arm();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(capture.firstLoud() >= 0, 30000);
        const long onset = capture.firstLoud();
        const long wanted = long(2000 - from) * kRate / 1000 * 100 / tempo;
        // The stream joins the mix at the next buffer (512 frames).
        const long early = from == 2000 || tempo == 100 ? 20 : 50L * kRate / 1000 * 100 / tempo;
        QVERIFY2(onset >= wanted - early && onset <= wanted + 512 + 20 + early,
                 qPrintable(QStringLiteral("tone after %1 frames, wanted %2").arg(onset).arg(wanted)));

        // The position at a moment the output can be counted: what went out
        // since the play, at the tempo, from where it began, less up to two buffers
        // before the stream joined the mix. The mixer moves the position as a
        // buffer starts and the tap counts it as it ends, so a read between the
        // two sees the position one buffer ahead.
        std::int32_t pos = 0;
        long kept = 0;
        long long out = 0;
        do {
            out = capture.frames;
            kept = capture.kept;
            pos = p.position();
        } while (out != capture.frames);
        const double heard = double(kept) * tempo / 100 * 1000 / kRate;
        const double joinMs = 1024.0 * tempo / 100 * 1000 / kRate;
        const double bufferMs = 512.0 * tempo / 100 * 1000 / kRate;
        QVERIFY2(pos <= from + heard + bufferMs + 1 && pos >= from + heard - joinMs - 1,
                 qPrintable(QStringLiteral("position %1 after %2 ms of the recording").arg(pos).arg(heard)));
        p.stop();
    }

    // A tempo chosen while the recording plays goes on from the place heard,
    // both ways.
    void aNewTempoWhilePlayingGoesOnFromThePlaceHeard()
    {
        const QString file = path("change.wav");
        writeTone(file, SignalKind::Wav, 30.0);
        MediaPlayer p;
        open(p, file, 100);
        p.play();
        for (const int tempo : {60, 100, 50}) {
            QTRY_VERIFY_WITH_TIMEOUT(p.position() >= 300, 30000);
            const std::int32_t before = p.position();
            p.setTempo(tempo);
            const std::int32_t after = p.position();
            QVERIFY2(after >= before && after <= before + 30,
                     qPrintable(QStringLiteral("%1 ms before, %2 ms after").arg(before).arg(after)));
            QCOMPARE(p.mode(), PlayerMode::Playing);
            QTRY_VERIFY_WITH_TIMEOUT(p.position() >= after + 100, 30000);
            p.setPosition(0);
        }
        p.stop();
    }

    // A play with an end set stops there, at any tempo: the tone, loud from
    // the start to 3 s, is heard from 1.5 s to the end at 2.5 s and no
    // further, the completion is a success and the position the end; a
    // play after it goes on from there.
    void aPlayStopsAtTheEndSet_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::newRow("100 %") << 100;
        QTest::newRow("50 %") << 50;
    }
    void aPlayStopsAtTheEndSet()
    {
        QFETCH(int, tempo);
        const QString file = path(QStringLiteral("passage%1.wav").arg(tempo));
        writeTone(file, SignalKind::Wav, 4.0, [](double t) { return t >= 3.0; });
        MediaPlayer p;
        open(p, file, tempo);
        p.setEnd(2500);
        QList<Notify> completions;
        connect(&p, &MediaPlayer::completed, &p, [&](Notify how) { completions << how; });
        p.setPosition(1500);
        capture.arm();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.mode() == PlayerMode::Stopped, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(completions, QList<Notify>{Notify::Success}, 30000);
        QCOMPARE(p.position(), 2500);
        const long first = capture.firstLoud();
        const long last = capture.lastLoud();
        QVERIFY(first >= 0);
        const long wanted = 1000L * kRate / 1000 * 100 / tempo;
        // To the sample as recorded, but for the few frames of the tone's
        // edges below the loudness threshold; stretched, within one buffer
        // (512 frames) of the recording's time.
        const long slack = tempo == 100 ? 8 : 512L * 100 / tempo;
        QVERIFY2(std::abs((last - first + 1) - wanted) <= slack,
                 qPrintable(QStringLiteral("heard %1 frames, wanted %2").arg(last - first + 1).arg(wanted)));

        // The end moved on, the next play goes on from where the last stopped.
        p.setEnd(3500);
        capture.arm();
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 2, 30000);
        QCOMPARE(p.position(), 3500);
        const long more = capture.lastLoud() - capture.firstLoud() + 1;
        const long moreWanted = 500L * kRate / 1000 * 100 / tempo;
        QVERIFY2(std::abs(more - moreWanted) <= slack,
                 qPrintable(QStringLiteral("then %1 frames, wanted %2").arg(more).arg(moreWanted)));
        p.setEnd(std::nullopt);
    }

    // At 100 % (also after a slower tempo) the output is the recording as
    // decoded, sample for sample: no stretcher in the way.
    void fullTempoIsTheRecordingItself()
    {
        const QString file = path("exact.wav");
        writeTone(file, SignalKind::Wav, 1.0, [](double t) { return t < 0.1; });
        const std::vector<Sint16> wanted = convertedLeft(file);
        MediaPlayer p;
        open(p, file, 60);
        p.setTempo(100);
        capture.arm();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.mode() == PlayerMode::Stopped, 30000);
        long heard = 0;
        while (heard < capture.kept && capture.left[size_t(heard)] == 0)
            ++heard;
        long expected = 0;
        while (expected < long(wanted.size()) && wanted[size_t(expected)] == 0)
            ++expected;
        const long n = long(wanted.size()) - expected;
        QVERIFY(n > kRate / 2);
        QVERIFY(heard + n <= capture.kept);
        for (long i = 0; i < n; ++i)
            if (capture.left[size_t(heard + i)] != wanted[size_t(expected + i)])
                QFAIL(qPrintable(QStringLiteral("sample %1 differs: %2, not %3")
                                     .arg(i).arg(capture.left[size_t(heard + i)]).arg(wanted[size_t(expected + i)])));
    }
};

QTEST_MAIN(MediaTempoTest)
#include "media_tempo_test.moc"
