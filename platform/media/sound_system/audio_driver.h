#pragma once
// Starts SDL's audio subsystem with the driver that costs least where the
// machine runs a PipeWire server.

namespace platform::media {

// Starts the audio subsystem unless it runs already, as
// SDL_InitSubSystem(SDL_INIT_AUDIO) would, with SDL's own PipeWire driver
// where a PipeWire server offers an output, else with the driver SDL picks.
// A driver chosen already (SDL_AUDIODRIVER, or the silent driver after no
// device could be opened) is kept. False when no driver starts.
bool startAudioSubsystem();

} // namespace platform::media
