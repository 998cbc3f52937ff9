#pragma once
#include "platform/media_backend.h"

namespace platform::media {

// The real sound system: SDL2_mixer, with our own decoding streams for
// recordings. Never destroyed, so that the audio thread outlives every player.
MediaBackend& sdlBackend();

} // namespace platform::media
