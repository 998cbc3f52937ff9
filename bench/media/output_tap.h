#pragma once
// Listens to the final mix (signed 16-bit stereo): counts the frames that went
// out and notes where sound starts and where it next falls silent.
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdlib>

struct OutputTap {
    static constexpr int kLoud = 3000;
    static constexpr long long kQuietRun = 441; // 10 ms of silence ends a sound

    std::atomic<long long> frames{0};
    std::atomic<long long> firstLoud{-1};
    std::atomic<long long> quietAfter{-1};
    std::atomic<Uint64> firstLoudAt{0}; // performance counter at the buffer holding it
    long long lastLoud = -1;

    void arm()
    {
        firstLoud = -1;
        quietAfter = -1;
        firstLoudAt = 0;
        lastLoud = -1;
    }
    void install() { Mix_SetPostMix(&OutputTap::listen, this); }

    static void listen(void* self, Uint8* stream, int bytes)
    {
        auto* t = static_cast<OutputTap*>(self);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int n = bytes / 4;
        const long long base = t->frames;
        for (int i = 0; i < n; ++i) {
            const long long at = base + i;
            const bool loud = std::abs(int(s[2 * i])) > kLoud || std::abs(int(s[2 * i + 1])) > kLoud;
            if (loud) {
                if (t->firstLoud < 0) {
                    t->firstLoud = at;
                    t->firstLoudAt = SDL_GetPerformanceCounter();
                }
                if (t->quietAfter < 0)
                    t->lastLoud = at;
            } else if (t->firstLoud >= 0 && t->quietAfter < 0 && at - t->lastLoud > kQuietRun) {
                t->quietAfter = t->lastLoud + 1;
            }
        }
        t->frames += n;
    }
};
