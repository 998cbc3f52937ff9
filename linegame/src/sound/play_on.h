#pragma once
#include <QString>

namespace platform {
class MediaPlayer;
}

// Plays a sound file (by bare name) on a player. The same file still playing
// goes on, the same file ended plays again from the start, and another file
// cuts off what the player held. With alwaysReload the file is opened afresh
// every time, so it always starts from its beginning.
void playOn(platform::MediaPlayer& player, const QString& name, bool alwaysReload = false);
