// The sound system is opened by the first player that opens, not by the
// program's start: until then none of its libraries is in the process, and
// from then on the player sounds as it always did.
#include "platform/media_player.h"
#include "support/sound_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using namespace platform;

namespace {
bool inProcess(const char* library)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

const char* const SoundLibraries[] = {SOUND_SYSTEM_LIBRARY, "libSDL2_mixer-2.0.so.0", "libSDL2-2.0.so.0",
                                      "libsndfile.so.1", "libSoundTouch.so.1"};
} // namespace

class MediaSoundSystemTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        for (const char* library : SoundLibraries)
            QVERIFY2(!inProcess(library), library);
        // A player that has not opened yet has not loaded anything either.
        MediaPlayer idle;
        idle.setFileName(dir.filePath(QStringLiteral("none.wav")));
        for (const char* library : SoundLibraries)
            QVERIFY2(!inProcess(library), library);
    }

    // An effect (a wave device) and a recording (chosen by the extension):
    // the first to open loads the sound system, and both play to the end.
    void playsAfterLoading_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("effect") << int(DeviceType::WaveAudio);
        QTest::newRow("recording") << int(DeviceType::AutoSelect);
    }
    void playsAfterLoading()
    {
        QFETCH(int, type);
        const QString file = dir.filePath(QStringLiteral("tone.wav"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(waveFile({}, 44100 * 3 / 10)); // 300 ms
        out.close();

        MediaPlayer player;
        player.setDeviceType(DeviceType(type));
        player.setFileName(file);
        player.open();
        for (const char* library : SoundLibraries)
            QVERIFY2(inProcess(library), library);
        QCOMPARE(player.length(), 300);
        player.play();
        QCOMPARE(player.mode(), PlayerMode::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), PlayerMode::Stopped, 20000);
        QCOMPARE(player.position(), player.length());
    }
};

QTEST_MAIN(MediaSoundSystemTest)
#include "media_sound_system_test.moc"
