/*
 * Resolves the bare name to a path and compares it with the player's loaded file to decide whether
 * to reopen.
 */
#include "play_on.h"
#include "sound_files.h"

#include "platform/media_player.h"

using namespace platform;

void playOn(MediaPlayer& player, const QString& name, bool alwaysReload)
{
    const QString file = SoundFiles::path(name);
    if (alwaysReload || player.fileName() != file) {
        player.setDeviceType(DeviceType::WaveAudio);
        player.setFileName(file);
        player.open();
    }
    player.play();
}
