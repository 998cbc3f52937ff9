#include "audio_driver.h"

#include <SDL.h>

namespace platform::media {

// SDL picks its PulseAudio driver first, and on a PipeWire desktop that goes
// through PipeWire's PulseAudio server: a second daemon handling every
// buffer. Measured through PipeWire 0.3.65 with 512-frame buffers, a playing
// recording cost the program and the server together 11.8 % of a core
// through it and 2.5 % through SDL's PipeWire driver, which also plays an
// effect sooner (heard 17 ms after it is asked for instead of 28 ms).
bool startAudioSubsystem()
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER))
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire");
    bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // A PipeWire server may run for screen sharing alone while another
    // server plays the sound: then it offers no output.
    if (started && SDL_GetNumAudioDevices(0) <= 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started = false;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return started || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace platform::media
