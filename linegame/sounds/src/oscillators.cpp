/*
 * Generates raw tones and noise sample by sample. A tone advances a phase in 0..1 by frequency
 * over sample rate and reads the wave shape from it, with the jumps of square and saw smoothed by
 * blep. Noise is filled from the seeded generator.
 */
#include "oscillators.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// Smooths the jump of a square or saw at phase `t` (0..1) advancing `dt` per
// sample (the polyBLEP correction).
double blep(double t, double dt)
{
    // The correction climbs from 0 to 1 in the last sample step before the jump, then from -1 back
    // to 0 in the first step after it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Samples tone(Wave wave, double seconds, const Curve& hz)
{
    Samples out(frameCount(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Staying under 0.5 keeps the two correction zones in blep from overlapping.
        const double dt = std::min(hz(timeOf(i)) / sampleRate, 0.45);
        double v = 0.0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(2.0 * std::numbers::pi * phase);
            break;
        case Wave::Triangle:
            v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Wave::Square:
            v = phase < 0.5 ? 1.0 : -1.0;
            v += blep(phase, dt);
            // The falling edge lies half a cycle away, hence the shifted phase and the minus sign.
            v -= blep(std::fmod(phase + 0.5, 1.0), dt);
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0 - blep(phase, dt);
            break;
        }
        out[i] = v;
        phase += dt;
        phase -= std::floor(phase);
    }
    return out;
}

std::uint32_t Random::next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Zero would map to itself for good, so the state must start nonzero.
    return state_;
}

double Random::bipolar()
{
    return next() / 2147483647.5 - 1.0;
}

Samples whiteNoise(double seconds, std::uint32_t seed)
{
    Random random(seed);
    Samples out(frameCount(seconds));
    for (double& s : out)
        s = random.bipolar();
    return out;
}

} // namespace soundgen
