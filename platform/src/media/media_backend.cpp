/*
 * Hands out the installed backend, or the SDL one while none is installed; installing null brings
 * SDL back.
 */
#include "platform/media_backend.h"
#include "sdl_backend.h"

namespace platform {

namespace {
MediaBackend* installed = nullptr;
}

MediaBackend& mediaBackend()
{
    return installed ? *installed : media::sdlBackend();
}

void setMediaBackend(MediaBackend* replacement)
{
    installed = replacement;
}

} // namespace platform
