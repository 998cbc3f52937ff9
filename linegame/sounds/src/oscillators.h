#pragma once
// Tone and noise sources.
#include "samples.h"

#include <cstdint>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw };

// A tone whose frequency follows `hz` (the phase runs on smoothly as the
// frequency moves). Square and saw are band-limited so high notes do not
// alias at this sample rate.
Samples tone(Wave wave, double seconds, const Curve& hz);

// A small deterministic random source: the same seed gives the same sound
// on every run and every machine.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next();
    // Uniform in -1..1.
    double bipolar();

private:
    std::uint32_t state_;
};

Samples whiteNoise(double seconds, std::uint32_t seed);

} // namespace soundgen
