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

namespace platform::media {

// SDL's PipeWire driver does not tell when its server goes away: the device
// still reports itself playing, and its mixing just stops being asked for.
// Counts the mixer's buffers; call after every opening of the mixer.
void watchMixing();
// Called at regular checks (a quarter second apart or so): whether the
// device has played for a second and more without mixing one buffer.
bool mixingStalled(bool playing);

} // namespace platform::media
