#pragma once
// Tells when the open output device was lost: its sound server went away
// (restarted, or stopped) or its card was unplugged.
#include <SDL.h>
#include <string>
#include <sys/types.h>

namespace platform::media {

class DeviceLossWatch {
public:
    // Number of checks in a row with nothing mixed that make a stall: a
    // second at the output's quarter-second checks, where a buffer comes
    // every 11 ms.
    static constexpr int kStalledChecks = 4;

    // After every opening of the mixer, on the thread that checks.
    void opened(SDL_AudioDeviceID device);
    // At regular checks while the device is open.
    bool lost();

private:
    struct ServerSocket {
        std::string path;
        bool known = false; // a socket is there
        dev_t device = 0;
        ino_t inode = 0;
    };
    // The socket of the PipeWire server the driver connects to, found as
    // PipeWire's clients find it.
    static ServerSocket serverSocket();
    bool serverGone() const;

    SDL_AudioDeviceID device_ = 0;
    bool quietDriver_ = false; // reports nothing of a lost server
    ServerSocket server_;
    unsigned mixedAtLastCheck_ = 0;
    int stalledChecks_ = 0;
};

} // namespace platform::media
