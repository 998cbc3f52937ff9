/*
 * Opens a recording through a library loaded at run time: its path is worked out from where this
 * library lies, its entry function is looked up under a lock and kept, and later calls go straight
 * through that pointer.
 */
#include "ffmpeg_plugin.h"
#include "platform/media_player.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

namespace platform::media {

namespace {
// The plug-in lies beside this library, wherever that was installed.
QString pluginPath()
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&openThroughFfmpeg), &self) == 0 || !self.dli_fname)
        return QStringLiteral(PLATFORM_FFMPEG_PLUGIN);
    return QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/')
         + QStringLiteral(PLATFORM_FFMPEG_PLUGIN);
}

// Loaded once and kept: its decoders' code lives in it.
FfmpegEntry plugin()
{
    static std::mutex lock;
    static FfmpegEntry entry = nullptr;
    std::lock_guard guard(lock);
    // A failed load leaves this null, so the next call tries again.
    if (entry)
        return entry;
    const QString path = pluginPath();
    // RTLD_NOW resolves the functions at load, so an unresolved one fails here and not in the
    // middle of decoding.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (library)
        entry = reinterpret_cast<FfmpegEntry>(dlsym(library, FfmpegEntryName));
    if (!entry)
        throw MediaError(QStringLiteral("FFmpeg's libraries cannot be loaded: %1")
                             .arg(QString::fromLocal8Bit(dlerror())));
    return entry;
}
} // namespace

std::unique_ptr<Decoder> openThroughFfmpeg(const QString& file)
{
    // The entry returns a raw pointer; ownership is taken here.
    return std::unique_ptr<Decoder>(plugin()(file));
}

} // namespace platform::media
