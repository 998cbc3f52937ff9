#pragma once
// For benchmarks that show windows: started where there is no display, they
// run again inside xvfb-run with the same arguments instead of finding no
// screen.
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// With no DISPLAY, no WAYLAND_DISPLAY and no Qt platform chosen, runs this
// program again under a fresh Xvfb (1280×1024, 24 bits, never resetting between
// the programs it shows one after another) and returns its exit
// status; otherwise returns -1, and the caller goes on as it is.
inline int rerunUnderXvfbWhenHeadless(int argc, char* argv[])
{
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (!unset("DISPLAY") || !unset("WAYLAND_DISPLAY") || !unset("QT_QPA_PLATFORM"))
        return -1;
    // The program itself by its file, whatever argv[0] says.
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    std::vector<char*> command{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1280x1024x24 -noreset"), self};
    for (int i = 1; i < argc; ++i)
        command.push_back(argv[i]);
    command.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, command[0], nullptr, nullptr, command.data(), environ) != 0) {
        std::fprintf(stderr, "%s: no display, and xvfb-run cannot be started\n", argv[0]);
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
