#pragma once
#include <QString>
#include <QStringList>

// Where the game's sound files are: by bare name in the working directory
// first, then in the game's data folder (beside the program while it is
// built, the installed data folder once installed).
namespace SoundFiles {

// The path to play `name` from; the bare name itself when it is nowhere,
// so that opening it fails with the media layer's own message.
QString path(const QString& name);
bool exists(const QString& name);

// The effects, in the order they are checked at start-up, and the tune:
// the build's list (linegame/sound_files.cmake).
const QStringList& waveFiles();
extern const QString midiFile;

} // namespace SoundFiles
