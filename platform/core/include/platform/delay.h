#pragma once
#include <cstdint>

namespace platform {

// Waits `ms` milliseconds by the system tick counter while the event loop
// keeps turning: timers, keys, menus and paints run inside the wait. Events
// are processed at least once, also for 0. The process sleeps between events.
void delay(std::int32_t ms);

} // namespace platform
