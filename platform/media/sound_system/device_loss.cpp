#include "device_loss.h"

#include <SDL_mixer.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::media {

namespace {
std::atomic<unsigned> mixedBuffers{0};

void countBuffer(int, void*, int, void*)
{
    mixedBuffers.fetch_add(1, std::memory_order_relaxed);
}

std::string serverSocketPath()
{
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    const std::string name = remote && *remote ? remote : "pipewire-0";
    if (name.front() == '/')
        return name;
    for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR", "USERPROFILE"})
        if (const char* folder = std::getenv(variable); folder && *folder)
            return std::string(folder) + "/" + name;
    return {};
}

// A killed server leaves its socket behind, with nobody listening.
bool anyoneListens(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return true; // cannot tell
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return true;
    const bool refused = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
                         && (errno == ECONNREFUSED || errno == ENOENT);
    ::close(probe);
    return !refused;
}
} // namespace

DeviceLossWatch::ServerSocket DeviceLossWatch::serverSocket()
{
    ServerSocket socket;
    socket.path = serverSocketPath();
    struct stat info {};
    if (!socket.path.empty() && ::stat(socket.path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        socket.known = true;
        socket.device = info.st_dev;
        socket.inode = info.st_ino;
    }
    return socket;
}

void DeviceLossWatch::opened(SDL_AudioDeviceID device)
{
    device_ = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    quietDriver_ = driver && std::strcmp(driver, "pipewire") == 0;
    stalledChecks_ = 0;
    mixedAtLastCheck_ = mixedBuffers.load(std::memory_order_relaxed);
    if (!quietDriver_)
        return;
    server_ = serverSocket();
    Mix_RegisterEffect(MIX_CHANNEL_POST, &countBuffer, nullptr, nullptr);
}

bool DeviceLossWatch::lost()
{
    // SDL's other drivers report a lost device as stopped.
    const SDL_AudioStatus status = SDL_GetAudioDeviceStatus(device_);
    if (status == SDL_AUDIO_STOPPED)
        return true;
    if (!quietDriver_)
        return false;
    // SDL's PipeWire driver reports nothing: the device still plays, and its
    // mixing is just no longer asked for. A stall alone is no loss, though: a
    // busy server, or a session manager yet to link a new stream, stalls too.
    const unsigned mixed = mixedBuffers.load(std::memory_order_relaxed);
    stalledChecks_ = status == SDL_AUDIO_PLAYING && mixed == mixedAtLastCheck_ ? stalledChecks_ + 1 : 0;
    mixedAtLastCheck_ = mixed;
    return stalledChecks_ >= kStalledChecks && serverGone();
}

bool DeviceLossWatch::serverGone() const
{
    // Where the socket could not be found, the stall is all there is to go by.
    if (!server_.known)
        return true;
    const ServerSocket now = serverSocket();
    return !now.known || now.device != server_.device || now.inode != server_.inode || !anyoneListens(now.path);
}

} // namespace platform::media
