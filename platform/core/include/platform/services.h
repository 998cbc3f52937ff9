#pragma once
#include <QList>
#include <QRect>
#include <cstdint>
#include <functional>

namespace platform {

// What the programs ask of the system, injectable so tests can reach the
// edge cases: a counter that wraps, a given screen width, a fixed random
// sequence.
struct Services {
    std::function<std::uint32_t()> tickCount; // milliseconds, wraps at 2^32
    std::function<int()> screenWidth;         // primary screen, pixels
    std::function<QList<QRect>()> screenAreas; // each screen's free area (no panels), the primary first
    std::function<void()> randomize;         // seed from the clock
    std::function<int(int)> random;          // 0 .. n-1 (0 when n <= 0)
};

Services& services();
// Restores the real system services.
void resetServices();

} // namespace platform
