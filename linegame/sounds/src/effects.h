#pragma once
// Zorvell's 23 sound effects, each made from a small recipe.
#include "samples.h"

#include <span>

namespace soundgen {

struct Effect {
    const char* fileName;
    Samples (*make)(); // the finished sound, peak at -1 dBFS
};

// In the order the game checks for them at start-up.
std::span<const Effect> effects();

} // namespace soundgen
