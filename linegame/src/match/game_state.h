#pragma once
#include <cstdint>

// Zorvell's process-wide play state. Plain module-level fields: every part of
// the game reads and writes them directly, nobody owns or resets them whole.
namespace GameState {

inline std::int8_t speed = 0;      // one-pixel steps per head per movement tick
inline std::int8_t userSpeed = 0;  // last custom speed, 1..20
inline char redDir = 0;            // 'h' right, 'v' left, 'u' up, 'n' down, 0 none
inline char greenDir = 0;
inline std::int32_t redX = 0;
inline std::int32_t redY = 0;
inline std::int32_t greenX = 0;
inline std::int32_t greenY = 0;
inline std::int8_t redScore = 0;   // 0..99, 99 is followed by 0
inline std::int8_t greenScore = 0;
inline std::uint8_t carSide = 0;   // 1: bilL makes the pass, otherwise bilR
inline bool running = false;
inline bool paused = false;
inline bool popSounds = false;
inline bool firstTime = false;
inline std::int32_t chosenSpeed = 0;

} // namespace GameState
