#pragma once
#include "platform/media_backend.h"

namespace platform::media {

// The real sound system: SDL2_mixer, with our own decoding streams for
// recordings. Never destroyed, so that the audio thread outlives every player.
MediaBackend& sdlBackend();

// How the players' loader reaches sdlBackend() in the sound system's library.
using SoundSystemEntry = MediaBackend* (*)();
inline constexpr const char* SoundSystemEntryName = "platform_sound_system";

} // namespace platform::media
