/*
 * Checks which sounds the game window starts, silences or cuts off, by recording them instead of
 * playing them. Each test builds a ZorvellFixture, which opens a real window on a chosen settings
 * file, then calls the window's handlers directly and reads the sound backend's record per player
 * name. The start itself makes sounds, so tests clear the record first or count those plays in.
 * Menu ticks and the GameState globals are checked beside the sounds, as they decide whether a
 * handler is heard.
 */
#include "zorvell_fixture.h"

#include <QMap>

using namespace platform;

namespace {

// Firsttime=0 keeps the first-start questions away. Sound and level are not set here, so the
// window's own defaults apply: sound is on and the start plays car.wav.
const QByteArray plainIni = "[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n";

// Gives the bare name of the file a player has open, or an empty string when it has none, which is
// how the tests recognise a player that was never loaded.
QString fileOf(const RecordingMediaBackend& sound, const QString& player)
{
    return QFileInfo(sound.openFile(player)).fileName();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it rows from the slot of the same name ending
// in _data. A test holds one fixture at a time, because the fixture replaces process-wide state:
// Form1, the platform services, the working directory and GameState.
class SoundTest : public QObject {
    Q_OBJECT

private slots:
    void aNormalStartPlaysTheIntroTheSpeedAndTheMusicTogether()
    {
        ZorvellFixture f(plainIni);
        QCOMPARE(f.played("mpop"), QStringList{"intro.wav"});
        QCOMPARE(f.played("mp1"), QStringList{"car.wav"});
        QCOMPARE(f.played("mp2"), QStringList{"zorvell.mid"});
        QCOMPARE(fileOf(f.sound, "bullbeep"), QString("beep.wav"));
        QVERIFY(f.dialogs.shown.empty());
    }

    // The option sounds play when an option is switched on (or a speed not
    // yet ticked is chosen), never when it is switched off or chosen again.
    void optionSoundsPlayOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("tickedBefore");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("Snigel chosen") << "Rookie1" << false << QStringList{"snail.wav"};
        QTest::newRow("Snigel again") << "Rookie1" << true << QStringList{};
        QTest::newRow("Warp chosen") << "Pro1" << false << QStringList{"warp.wav"};
        QTest::newRow("Warp again") << "Pro1" << true << QStringList{};
        QTest::newRow("Nollställ") << "Reset1" << false << QStringList{"zero.wav"};
        QTest::newRow("Teleport on") << "Teleport1" << false << QStringList{"teleport.wav"};
        QTest::newRow("Teleport off") << "Teleport1" << true << QStringList{};
        QTest::newRow("Bubblor on") << "Stuff1" << false << QStringList{"bubble.wav"};
        QTest::newRow("Bubblor off") << "Stuff1" << true << QStringList{};
        QTest::newRow("Traktor on") << "Asfalt1" << false << QStringList{"bulldoz.wav"};
        QTest::newRow("Traktor off") << "Asfalt1" << true << QStringList{};
    }

    void optionSoundsPlayOnlyWhenSwitchedOn()
    {
        QFETCH(QString, entry);
        QFETCH(bool, tickedBefore);
        QFETCH(QStringList, sounds);
        ZorvellFixture f(plainIni);
        TForm1& form = *f.form;
        // Ties the entry name in a data row to the menu item and the handler to call. It is built
        // inside the test because the item pointers belong to this fixture's form.
        const QMap<QString, std::pair<MenuItem*, void (TForm1::*)()>> entries{
            {"Rookie1", {form.Rookie1, &TForm1::rookie}},   {"Pro1", {form.Pro1, &TForm1::pro}},
            {"Reset1", {form.Reset1, &TForm1::resetgr_red}}, {"Teleport1", {form.Teleport1, &TForm1::teleportmeny}},
            {"Stuff1", {form.Stuff1, &TForm1::stuff}},       {"Asfalt1", {form.Asfalt1, &TForm1::bilmeny}}};
        const auto [item, handler] = entries.value(entry);
        // An entry name not in the map yields a pair of null pointers, so a misspelt row stops
        // here instead of calling through null.
        QVERIFY(item);
        item->setChecked(tickedBefore);
        // Drops the car.wav that the start played on mp1, so the comparison sees only what the
        // handler plays.
        f.sound.clear();
        (form.*handler)();
        QCOMPARE(f.played("mp1"), sounds);
        // With Sound off the same choice is silent.
        if (!sounds.isEmpty()) {
            form.SoundOn1->setChecked(false);
            // The first call may have changed the tick. Without restoring it, the second call
            // could be the silent "again" or "off" case and would prove nothing about the Sound
            // option.
            item->setChecked(tickedBefore);
            f.sound.clear();
            (form.*handler)();
            QCOMPARE(f.played("mp1"), QStringList());
        }
    }

    void theSamePlayingSoundGoesOnAndAnotherCutsItOff()
    {
        ZorvellFixture f(plainIni);
        f.sound.clear();
        f.form->wavljud("whizz.wav");
        f.form->wavljud("whizz.wav"); // a second teleport while it still plays
        QCOMPARE(f.played("mp1"), QStringList{"whizz.wav"});
        // Reports the end of the file on mp1; until then a repeated request for the same file adds
        // no new play.
        f.sound.finish("mp1");
        f.form->wavljud("whizz.wav"); // after its end it plays again from the start
        QCOMPARE(f.played("mp1"), QStringList({"whizz.wav", "whizz.wav"}));

        f.form->crash(1);
        f.form->Start1Click(); // start.wav cuts the crash off
        QVERIFY(f.sound.cutOff("mp1", SoundFiles::path("crash.wav")));
        // The first two entries are the whizz.wav plays from above, so mid(2) leaves only the
        // crash and the start.
        QCOMPARE(f.played("mp1").mid(2), QStringList({"crash.wav", "start.wav"}));
    }

    void soundOffSilencesEffectsButNotThePops()
    {
        ZorvellFixture f(plainIni);
        f.form->soundval(); // off
        f.sound.clear();
        f.form->menyclick();
        f.form->rookie();
        QCOMPARE(f.played("mpop"), QStringList{"pop.wav"});
        QVERIFY(f.played("mp1").isEmpty());
        f.form->soundval(); // on: its own sound tells so
        QCOMPARE(f.played("mp1"), QStringList{"sound.wav"});
    }

    void theMusicReplaysAtAStartOnlyAfterItHasEnded()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click(); // still playing: re-issued, it goes on
        QCOMPARE(f.played("mp2"), QStringList{"zorvell.mid"});
        QCOMPARE(f.form->mp2.notifyValue(), Notify::Superseded);
        f.form->crash(1);
        f.form->Start1Click(); // superseded: no play
        f.sound.finish("mp2");
        QCOMPARE(f.form->mp2.notifyValue(), Notify::Success);
        f.form->crash(1);
        f.form->Start1Click(); // ended: from the beginning again
        QCOMPARE(f.played("mp2"), QStringList({"zorvell.mid", "zorvell.mid"}));
        f.form->MusicOn1->setChecked(false);
        // The music is ended once more so that the unticked music item is the only thing left to
        // prevent a third play.
        f.sound.finish("mp2");
        f.form->Start1Click();
        QCOMPARE(f.played("mp2").size(), 2);
    }

    void musicSwitchedOffAndOnStartsFromTheBeginning()
    {
        ZorvellFixture f(plainIni);
        f.form->musicval();
        QVERIFY(!f.form->MusicOn1->checked());
        QCOMPARE(f.sound.sounding("mp2"), QString());
        f.sound.clear();
        f.form->musicval();
        QVERIFY(f.form->MusicOn1->checked());
        QCOMPARE(f.played("mp1"), QStringList{"music.wav"});
        QCOMPARE(f.played("mp2"), QStringList{"zorvell.mid"});
        QCOMPARE(f.sound.events.back().ms, 0); // played from the start
    }

    void menuPopSwitchesThePopsAndTheDialogFlag()
    {
        ZorvellFixture f(plainIni);
        // The fixture sets this flag to false before building the window, so true here shows that
        // the start switched it on.
        QVERIFY(GameState::popSounds);
        f.form->menypop(); // off: no sound for switching off
        QVERIFY(!GameState::popSounds);
        f.sound.clear();
        f.form->menyclick();
        QVERIFY(f.played("mpop").isEmpty());
        f.form->menypop();
        QVERIFY(GameState::popSounds);
        QCOMPARE(f.played("mp1"), QStringList{"poptal.wav"});
    }

    void aTractorBeepsAndLoadsItsSoundLateWhenSoundWasOff()
    {
        ZorvellFixture f("[Options]\r\nSound=0\r\nStuff=0\r\nAsphalt=1\r\n[Settings]\r\nFirsttime=0\r\n");
        QCOMPARE(fileOf(f.sound, "bullbeep"), QString());
        f.form->soundval();
        // Scripts the next two random draws. The fixture also returns 0 once the queue is empty,
        // so further draws give the same value.
        f.randoms = {0, 0};
        f.form->startabil();
        QCOMPARE(f.played("bullbeep"), QStringList{"beep.wav"});
        f.form->biltimer2.setEnabled(false);
    }

    void aMissingWaveFileSwitchesSoundOff()
    {
        // One absent wave file out of the whole set is enough: the fixture creates all the others
        // as empty files, and both sound items still end up unticked and disabled.
        ZorvellFixture f(plainIni, QSize(640, 480), {"ok3.wav"});
        QCOMPARE(f.dialogs.texts(), QStringList({"Några WAV-filer saknas!", "Ljud avstängt"}));
        QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(f.dialogs.shown[1].kind, BoxKind::Information);
        for (auto* item : {f.form->SoundOn1, f.form->MenuPopOn1}) {
            QVERIFY(!item->checked());
            QVERIFY(!item->enabled());
        }
        QVERIFY(!GameState::popSounds);
        QVERIFY(f.played("mpop").isEmpty()); // no intro
        f.form->menyclick();
        QVERIFY(f.played("mpop").isEmpty());
    }

    void aMissingMidiFileOnAFirstStartAsksAndSwitchesMusicOff_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }

    void aMissingMidiFileOnAFirstStartAsksAndSwitchesMusicOff()
    {
        QFETCH(int, answer);
        // An empty ini means no settings file is written, which makes this a first start. The
        // answers are queued in the hook that runs before the window exists, because the dialogs
        // appear while the fixture is still being constructed.
        ZorvellFixture f(QByteArray(), QSize(640, 480), {"zorvell.mid"}, [&](ZorvellFixture& f) {
            f.dialogs.answers = {Answer::Ok, Answer::Ok, Answer(answer)};
        });
        QCOMPARE(f.dialogs.texts(), QStringList({"Innan Du börjar, Välj: '&Hjälp' och '&Om' !", "Några MIDI-filer saknas!",
                                                 "Har Du ett bra Ljudkort för MIDI-musik?", "Musik avstängt"}));
        // Index 2 is the sound card question, the one that takes the row's answer. Music ends up
        // off and its item disabled for yes and no alike.
        QCOMPARE(f.dialogs.shown[2].buttons, Buttons::YesNo);
        QVERIFY(!f.form->MusicOn1->checked());
        QVERIFY(!f.form->MusicOn1->enabled());
        QVERIFY(f.played("mp2").isEmpty());
    }

    void aFirstStartAsksAboutMusic()
    {
        ZorvellFixture f(QByteArray(), QSize(640, 480), {}, [](ZorvellFixture& f) {
            f.dialogs.answers = {Answer::Ok, Answer::No};
        });
        QVERIFY(!f.form->MusicOn1->checked());
        QVERIFY(f.played("mp2").isEmpty());
        // Declining the music only unticks the item; unlike with a missing MIDI file, it can still
        // be chosen later.
        QVERIFY(f.form->MusicOn1->enabled());
    }

    void aDeviceThatCannotBeHadEndsTheStart()
    {
        bool failed = false;
        try {
            // The exception leaves the fixture's constructor, so the fixture has to be created
            // inside the try block. The failure is planted in the hook because the devices are
            // requested during that construction.
            ZorvellFixture f(plainIni, QSize(640, 480), {}, [](ZorvellFixture& f) {
                f.sound.deviceFailures.insert(DeviceType::Sequencer, "MIDI-enheten är upptagen");
            });
        } catch (const StartupFailed&) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void aMediaErrorDuringSoundSetUpSkipsTheRestOfTheStart()
    {
        ZorvellFixture f("[Options]\r\nLevel=4\r\nTeleport=0\r\n[Settings]\r\nFirsttime=0\r\n", QSize(640, 480), {},
                         [](ZorvellFixture& f) {
                             f.sound.openFailures.insert(SoundFiles::path("intro.wav"), "Filen är skadad");
                         });
        QCOMPARE(f.dialogs.texts(), QStringList{"Filen är skadad."});
        QCOMPARE(f.form->User1->caption(), QString("&Egen...")); // the later steps did not run
        QVERIFY(!f.form->Pro1->checked());
        // Level=4 had already been read when the error came, so the speed is 4 although the Pro1
        // item is not ticked.
        QCOMPARE(int(GameState::speed), 4);
        QVERIFY(!GameState::popSounds);
        QVERIFY(f.form->slide->visible()); // as the window was built
        QCOMPARE(f.form->Timer1.interval(), 25);
    }

    void quittingClosesThePlayers()
    {
        ZorvellFixture f(plainIni);
        QVERIFY(f.form->close());
        // Checked while the fixture is still alive, so it is close() that must have released the
        // files and not the window's destruction.
        for (const char* player : {"mp1", "mp2", "mpop", "bullbeep"})
            QCOMPARE(f.sound.openFile(player), QString());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// at the end; without it the meta-object is missing and the program does not link.
QTEST_MAIN(SoundTest)
#include "sound_test.moc"
