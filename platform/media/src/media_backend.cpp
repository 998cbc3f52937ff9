#include "platform/media_backend.h"
#include "sdl_backend.h"

#include <dlfcn.h>

namespace platform {

namespace {
MediaBackend* installed = nullptr;

// Opens the sound system on first use (found through the program's run
// path). Once opened it stays, as its audio thread must outlive every player.
MediaBackend& soundSystem()
{
    static MediaBackend* opened = nullptr;
    if (opened)
        return *opened;
    void* library = dlopen(PLATFORM_SOUND_SYSTEM, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw MediaError(QStringLiteral("The sound system cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror())));
    const auto entry = reinterpret_cast<media::SoundSystemEntry>(dlsym(library, media::SoundSystemEntryName));
    if (!entry)
        throw MediaError(QStringLiteral("The sound system cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror())));
    opened = entry();
    return *opened;
}
} // namespace

MediaBackend& mediaBackend()
{
    return installed ? *installed : soundSystem();
}

void setMediaBackend(MediaBackend* replacement)
{
    installed = replacement;
}

} // namespace platform
