// The game's sounds and music.
#include "form1.h"
#include "game_state.h"
#include "play_on.h"
#include "side_windows.h"
#include "sound_files.h"

#include "platform/dialogs.h"
#include "platform/media_player.h"

using namespace platform;

// Looks up the files first, so the error boxes come before any sound; the menu entries for missing
// files are unticked and disabled last, after the players have been set up.
void TForm1::initljud()
{
    const bool midiMissing = !SoundFiles::exists(SoundFiles::midiFile);
    if (midiMissing)
        showError(QStringLiteral("Några MIDI-filer saknas!"));
    bool waveMissing = false;
    // The lookup stands left of || so that each name is checked even after one is found missing,
    // and the flag stays true once set.
    for (const QString& name : SoundFiles::waveFiles())
        waveMissing = !SoundFiles::exists(name) || waveMissing;
    if (waveMissing)
        showError(QStringLiteral("Några WAV-filer saknas!"));

    if (SoundOn1->checked()) {
        mpop.setDeviceType(DeviceType::WaveAudio);
        // Named even when it will not be opened; playPop() later finds a different name here and
        // loads pop.wav in its place.
        mpop.setFileName(SoundFiles::path(QStringLiteral("intro.wav")));
        if (!waveMissing) {
            mpop.open();
            // Opened but not played: with the name set, playTractorBeep() can skip its own
            // loading.
            bullbeep.setDeviceType(DeviceType::WaveAudio);
            bullbeep.setFileName(SoundFiles::path(QStringLiteral("beep.wav")));
            bullbeep.open();
            mpop.play();
        }
    }
    if (GameState::firstTime)
        MusicOn1->setChecked(askYesNo(QStringLiteral("Har Du ett bra Ljudkort för MIDI-musik?"), BoxKind::Information));
    if (MusicOn1->checked()) {
        mp2.setDeviceType(DeviceType::Sequencer);
        mp2.setFileName(SoundFiles::path(SoundFiles::midiFile));
        if (!midiMissing) {
            mp2.open();
            mp2.play();
        }
    }
    if (waveMissing) {
        for (MenuItem* item : {SoundOn1, MenuPopOn1}) {
            item->setChecked(false);
            item->setEnabled(false);
        }
        // The help and about windows read this flag rather than the menu tick, so both must go off
        // together.
        GameState::popSounds = false;
        showInformation(QStringLiteral("Ljud avstängt"));
    }
    if (midiMissing) {
        MusicOn1->setChecked(false);
        MusicOn1->setEnabled(false);
        showInformation(QStringLiteral("Musik avstängt"));
    }
}

void TForm1::wavljud(const QString& name)
{
    if (SoundOn1->checked())
        playOn(mp1, name);
}

void TForm1::playPop()
{
    if (MenuPopOn1->checked())
        playOn(mpop, QStringLiteral("pop.wav"));
}

void TForm1::musicAtStart()
{
    // Success is also the value before any report: the first start re-issues
    // play while the piece still plays, which lets it go on.
    if (MusicOn1->checked() && mp2.notifyValue() == Notify::Success)
        mp2.play();
}

void TForm1::playTractorBeep()
{
    // Loaded late when sound was off at start-up.
    if (bullbeep.fileName().isEmpty()) {
        bullbeep.setDeviceType(DeviceType::WaveAudio);
        bullbeep.setFileName(SoundFiles::path(QStringLiteral("beep.wav")));
        bullbeep.open();
    }
    bullbeep.play();
}

void TForm1::gobuttclner() { playPop(); }

// Flips the tick before playing, so the confirming sound is heard when sound goes on and wavljud()
// drops it when sound goes off.
void TForm1::soundval()
{
    SoundOn1->setChecked(!SoundOn1->checked());
    wavljud(QStringLiteral("sound.wav"));
}

void TForm1::musicval()
{
    if (MusicOn1->checked()) {
        MusicOn1->setChecked(false);
        mp2.stop();
        return;
    }
    wavljud(QStringLiteral("music.wav"));
    mp2.setDeviceType(DeviceType::Sequencer);
    const QString piece = SoundFiles::path(SoundFiles::midiFile);
    // Left alone if the tune is already loaded; rewind() below then starts it from the top.
    if (mp2.fileName() != piece) {
        mp2.setFileName(piece);
        mp2.open();
    }
    MusicOn1->setChecked(true);
    mp2.rewind();
    mp2.play();
}

void TForm1::menypop()
{
    // Tested before the flip, so the sound marks switching pops on; it also needs SoundOn1 ticked.
    if (!MenuPopOn1->checked())
        wavljud(QStringLiteral("poptal.wav"));
    MenuPopOn1->setChecked(!MenuPopOn1->checked());
    GameState::popSounds = !GameState::popSounds;
}

void TForm1::closePlayers()
{
    for (MediaPlayer* player : {&mp1, &mp2, &mpop, &bullbeep})
        player->close();
    // Helpme can be null, and its own player mph is not in the list above.
    if (Helpme)
        Helpme->mph.close();
}
