#pragma once
#include <cstdint>

// Zorvell's process-wide play state. Plain module-level fields: every part of
// the game reads and writes them directly, nobody owns them; newGame() below
// is the one reset.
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

// The state a game begins in, at start-up and in each test: no match running
// or paused, both scores 0, no head steering, no pop sounds, not the first
// start. The other fields are set by the settings and by each match.
inline void newGame()
{
    running = false;
    paused = false;
    redScore = 0;
    greenScore = 0;
    redDir = greenDir = 0;
    popSounds = false;
    firstTime = false;
}

} // namespace GameState
