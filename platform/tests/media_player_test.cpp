// The player's own rules, checked against the recording backend.
#include "platform/media_player.h"
#include "platform/recording_media_backend.h"

#include <QTest>

using namespace platform;
using Op = RecordingMediaBackend::Op;

// Drives MediaPlayer through opening, playing, pausing, seeking, stopping and closing, and checks
// its mode, position, notices and errors. Each slot makes its own backend and player, so no state
// passes between tests. The backend plays no part in the calls on the player: a test sets lengths
// or failures in it, ends a sound with finish() or fail(), and reads the recorded events back.
// Where a test asks about one player's sounds, it goes by the object name, which is therefore set
// before the first open.
class MediaPlayerTest : public QObject {
    Q_OBJECT

    // Plays `file` the way the programs do: reopen only for another file.
    static void playFile(MediaPlayer& p, const QString& file)
    {
        // Only the name is compared, not whether anything is open, so callers must not close the
        // player between two calls for the same file.
        if (p.fileName() != file) {
            p.setDeviceType(DeviceType::WaveAudio);
            p.setFileName(file);
            p.open();
        }
        p.play();
    }

private slots:
    void nothingOpenRaisesNoDevice_data()
    {
        QTest::addColumn<int>("op");
        // The bound must equal the number of entries in ops[] below, since each row's value is
        // used there as an index.
        for (int op = 0; op < 7; ++op)
            QTest::addRow("%d", op) << op;
    }
    void nothingOpenRaisesNoDevice()
    {
        QFETCH(int, op);
        // Declared before the player, so it is destroyed after it.
        RecordingMediaBackend sound;
        MediaPlayer p;
        const std::function<void()> ops[] = {
            [&] { p.play(); },          [&] { p.stop(); },   [&] { p.pause(); },
            [&] { (void)p.length(); },  [&] { (void)p.position(); },
            [&] { p.setPosition(10); }, [&] { p.rewind(); },
        };
        try {
            ops[op]();
            QFAIL("no error raised");
        } catch (const MediaError& e) {
            QCOMPARE(e.message(), QString("No MCI device open"));
        }
        p.close(); // nothing open: nothing happens
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
        // The error must come before anything reaches the backend, and close() must add no event
        // either.
        QVERIFY(sound.events.empty());
    }

    void samePlaysOnAnotherCutsOffReplayRewinds()
    {
        RecordingMediaBackend sound;
        MediaPlayer mp1;
        mp1.setObjectName("mp1");
        playFile(mp1, "whizz.wav");
        playFile(mp1, "whizz.wav"); // still sounding: goes on
        QCOMPARE(sound.played("mp1"), QStringList({"whizz.wav"}));

        playFile(mp1, "crash.wav");
        QVERIFY(sound.cutOff("mp1", "whizz.wav"));
        sound.finish("mp1");
        // No length is set for crash.wav here, so 1000 is the end the backend reports by itself.
        QCOMPARE(mp1.position(), 1000);
        QCOMPARE(mp1.mode(), PlayerMode::Stopped);
        // The name is unchanged, so playFile() skips open() and the rewind from 1000 to 0 has to
        // come from play().
        playFile(mp1, "crash.wav"); // ended: again from the start
        QCOMPARE(sound.played("mp1"), QStringList({"whizz.wav", "crash.wav", "crash.wav"}));
        QCOMPARE(sound.events.back().op, Op::Play);
        QCOMPARE(sound.events.back().ms, 0);
        // Must be asked before start.wav opens: the first run ended by itself, but the replay is
        // still sounding and is cut off next.
        QVERIFY(!sound.cutOff("mp1", "crash.wav"));

        playFile(mp1, "start.wav");
        QVERIFY(sound.cutOff("mp1", "crash.wav"));
        QCOMPARE(sound.sounding("mp1"), QString("start.wav"));
    }

    void notifyFollowsEachPlay()
    {
        RecordingMediaBackend sound;
        MediaPlayer mp2;
        mp2.setObjectName("mp2");
        mp2.setDeviceType(DeviceType::Sequencer);
        mp2.openDevice();
        QCOMPARE(mp2.notifyValue(), Notify::Success);
        mp2.setFileName("zorvell.mid");
        mp2.open();
        mp2.play();
        QCOMPARE(mp2.notifyValue(), Notify::Success); // nothing reported yet
        mp2.play();                                    // re-issued while playing
        // The second play() replaces the first one's pending notice; the Success after finish()
        // belongs to the second.
        QCOMPARE(mp2.notifyValue(), Notify::Superseded);
        sound.finish("mp2");
        QCOMPARE(mp2.notifyValue(), Notify::Success);
        mp2.play();
        mp2.stop();
        QCOMPARE(mp2.notifyValue(), Notify::Aborted);
        mp2.stop(); // nothing playing: the notice stays
        QCOMPARE(mp2.notifyValue(), Notify::Aborted);
        mp2.play();
        mp2.close();
        QCOMPARE(mp2.notifyValue(), Notify::Aborted);
        // No file name is set again: it outlives close().
        mp2.open();
        mp2.play();
        sound.fail("mp2");
        QCOMPARE(mp2.notifyValue(), Notify::Failure);
    }

    void pauseResumesAndStopKeepsPosition()
    {
        RecordingMediaBackend sound;
        sound.lengths["talk.mp3"] = 600000;
        MediaPlayer p;
        p.setObjectName("q");
        p.setFileName("talk.mp3");
        p.open();
        QCOMPARE(p.length(), 600000);
        p.setPosition(90000);
        p.play();
        QCOMPARE(sound.events.back().ms, 90000);
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Paused);
        // A second pause() resumes, so it works as a toggle.
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        p.stop();
        QCOMPARE(p.mode(), PlayerMode::Stopped);
        QCOMPARE(p.position(), 90000);
        p.pause(); // stopped: nothing
        QCOMPARE(p.mode(), PlayerMode::Stopped);
        p.setPosition(700000); // beyond the end lands at the end
        // Positions are clamped to the range 0 to length: 700000 becomes 600000, and -5 further
        // down becomes 0.
        QCOMPARE(p.position(), 600000);
        p.play();              // at the end: from the start
        QCOMPARE(sound.events.back().op, Op::Play);
        QCOMPARE(sound.events.back().ms, 0);
        p.setPosition(-5);
        QCOMPARE(p.position(), 0);
    }

    void failedOpenLeavesNothingOpen()
    {
        RecordingMediaBackend sound;
        sound.openFailures["bad.wav"] = "The file is damaged";
        MediaPlayer p;
        p.setObjectName("p");
        p.setFileName("good.wav");
        p.open();
        p.play();
        p.setFileName("bad.wav");
        try {
            p.open();
            QFAIL("no error raised");
        } catch (const MediaError& e) {
            QCOMPARE(e.message(), QString("The file is damaged"));
        }
        // The earlier sound is lost even though the new file fails; the player does not fall back
        // to good.wav.
        QVERIFY(sound.cutOff("p", "good.wav"));
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
        QVERIFY_THROWS_EXCEPTION(MediaError, p.play());
    }

    void deviceWithoutFile()
    {
        RecordingMediaBackend sound;
        MediaPlayer p;
        p.setDeviceType(DeviceType::Sequencer);
        p.openDevice();
        QCOMPARE(p.mode(), PlayerMode::Stopped);
        // With a device but no file the length is 0, whereas with nothing open the same call
        // raises.
        QCOMPARE(p.length(), 0);
        p.play(); // no file: nothing to sound, no error
        QCOMPARE(p.notifyValue(), Notify::Success);
        p.close();
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
        sound.deviceFailures[DeviceType::Sequencer] = "No MIDI device";
        QVERIFY_THROWS_EXCEPTION(MediaError, p.openDevice());
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
    }
};

// The class with Q_OBJECT lives in a .cpp, so its moc output has to be included below.
QTEST_MAIN(MediaPlayerTest)
#include "media_player_test.moc"
