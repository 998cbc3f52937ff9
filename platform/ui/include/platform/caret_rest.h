#pragma once

#include <chrono>

namespace platform {

// A blinking text caret wakes the program twice a second for as long as its
// window is active. After `idle` without a key, a click, a wheel turn or a
// change of focus the carets stop blinking and stay shown; the next such
// input starts them blinking again. Blinking switched off on the desktop
// stays off. Every program calls it once, after the application object
// exists.
void restCaretsWhenIdle(std::chrono::milliseconds idle = std::chrono::seconds(10));

} // namespace platform
