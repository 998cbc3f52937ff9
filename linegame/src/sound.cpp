// The game's sounds and music.
#include "form1.h"
#include "game_state.h"

// Does nothing, so the menu ticks and GameState::popSounds keep the values they already had.
void TForm1::initljud() {}

// Makes no sound on either path: the tick is read, and the cast only keeps the unused parameter
// from raising a warning.
void TForm1::wavljud(const QString& name)
{
    if (!SoundOn1->checked())
        return;
    (void)name;
}

void TForm1::playPop() {}

void TForm1::musicAtStart() {}

void TForm1::playTractorBeep() {}

void TForm1::gobuttclner() { playPop(); }

void TForm1::soundval()
{
    SoundOn1->setChecked(!SoundOn1->checked());
    wavljud(QStringLiteral("sound.wav"));
}

void TForm1::musicval()
{
    if (MusicOn1->checked()) {
        MusicOn1->setChecked(false);
        return;
    }
    wavljud(QStringLiteral("music.wav"));
    MusicOn1->setChecked(true);
}

// The tick and GameState::popSounds are flipped separately, so they agree afterwards only if they
// agreed before.
void TForm1::menypop()
{
    if (!MenuPopOn1->checked())
        wavljud(QStringLiteral("poptal.wav"));
    MenuPopOn1->setChecked(!MenuPopOn1->checked());
    GameState::popSounds = !GameState::popSounds;
}

void TForm1::closePlayers() {}
