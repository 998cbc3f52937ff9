// The start of a game, as heard: the intro, the restored speed's sound and
// the music, played together through the real media layer (on the silent
// driver) from the game's own sound files. The mix must not clip.
#include "platform/media_player.h"

#include <QDir>
#include <QTest>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdlib>

using namespace platform;

namespace {

// Listens to the final mix (signed 16-bit stereo).
struct ClipCounter {
    std::atomic<long long> frames{0};
    std::atomic<long long> clipped{0};
    std::atomic<int> peak{0};

    static void listen(void* self, Uint8* stream, int bytes)
    {
        auto* c = static_cast<ClipCounter*>(self);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int samples = bytes / 2;
        for (int i = 0; i < samples; ++i) {
            const int v = std::abs(int(s[i]));
            if (v >= 32767)
                ++c->clipped;
            if (v > c->peak)
                c->peak = v;
        }
        c->frames += samples / 2;
    }
};

} // namespace

class StartupMixTest : public QObject {
    Q_OBJECT

private slots:
    void theStartUpSoundsTogetherDoNotClip_data()
    {
        QTest::addColumn<QString>("speedSound");
        QTest::newRow("Snigel") << "snail.wav";
        QTest::newRow("Bil") << "car.wav";
        QTest::newRow("Warp") << "warp.wav";
    }

    void theStartUpSoundsTogetherDoNotClip()
    {
        QFETCH(QString, speedSound);
        const QDir data(QStringLiteral(ZORVELL_DATA_DIR));
        MediaPlayer intro, speed, music;
        intro.setDeviceType(DeviceType::WaveAudio);
        intro.setFileName(data.filePath("intro.wav"));
        intro.open();
        speed.setDeviceType(DeviceType::WaveAudio);
        speed.setFileName(data.filePath(speedSound));
        speed.open();
        music.setDeviceType(DeviceType::Sequencer);
        music.setFileName(data.filePath("zorvell.mid"));
        music.open();

        ClipCounter counter;
        Mix_SetPostMix(&ClipCounter::listen, &counter);
        intro.play();
        speed.play();
        music.play();
        // The whole intro, which is the longest of the effects (1.9 s).
        QTRY_VERIFY_WITH_TIMEOUT(counter.frames >= 44100 * 2, 30000);
        Mix_SetPostMix(nullptr, nullptr);
        intro.close();
        speed.close();
        music.close();
        QVERIFY2(counter.peak > 6000, "the sounds were not heard at all");
        QCOMPARE(counter.clipped.load(), 0LL);
    }
};

QTEST_MAIN(StartupMixTest)
#include "startup_mix_test.moc"
