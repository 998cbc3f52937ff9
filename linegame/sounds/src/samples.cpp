/*
 * Converts between seconds and frames, builds curves over time, and shapes, mixes and finishes
 * sample buffers. Each curve holds its parameters by value, so it can outlive the call that made
 * it, and applyGain evaluates it once per frame.
 */
#include "samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

std::size_t frameCount(double seconds)
{
    // Rounds to the nearest frame: 0.002 s is 44.1 frames and gives 44.
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

double timeOf(std::size_t frame)
{
    return static_cast<double>(frame) / sampleRate;
}

double noteHz(int midiNote)
{
    // Note 69 is 440 Hz and 12 notes double the frequency, so note 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

Curve constant(double value)
{
    return [value](double) { return value; };
}

Curve glide(double from, double to, double seconds)
{
    return [=](double t) {
        if (t >= seconds)
            return to;
        // Equal times give equal ratios: 200 to 800 over one second passes 400 halfway. Both ends
        // must be nonzero and of the same sign.
        return from * std::pow(to / from, t / seconds);
    };
}

Curve ramp(double from, double to, double seconds)
{
    return [=](double t) {
        if (t >= seconds)
            return to;
        return from + (to - from) * (t / seconds);
    };
}

Curve pluck(double attack, double halfLife)
{
    return [=](double t) {
        if (t < attack)
            return t / attack;
        return std::exp2(-(t - attack) / halfLife);
    };
}

Curve adsr(double attack, double decay, double sustain, double release, double length)
{
    return [=](double t) {
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        // The release scales whatever level the earlier stages give, so it still ends at zero when
        // it overlaps the attack or decay.
        const double releaseStart = length - release;
        if (t > releaseStart)
            level *= std::max(0.0, (length - t) / release);
        return level;
    };
}

void applyGain(Samples& sound, const Curve& gainAt)
{
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] *= gainAt(timeOf(i));
}

void mixInto(Samples& into, const Samples& sound, double atSeconds, double gain)
{
    // A start beyond the present end leaves silence in the gap.
    const std::size_t start = frameCount(atSeconds);
    if (into.size() < start + sound.size())
        into.resize(start + sound.size(), 0.0);
    for (std::size_t i = 0; i < sound.size(); ++i)
        into[start + i] += gain * sound[i];
}

void fadeIn(Samples& sound, double seconds)
{
    const std::size_t n = std::min(sound.size(), frameCount(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::sin(0.5 * std::numbers::pi * i / n);
        sound[i] *= x * x;
    }
}

void fadeOut(Samples& sound, double seconds)
{
    const std::size_t n = std::min(sound.size(), frameCount(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::sin(0.5 * std::numbers::pi * i / n);
        // Counts back from the end, so the last sample is multiplied by exactly zero.
        sound[sound.size() - 1 - i] *= x * x;
    }
}

namespace {

// One-pole DC blocker (about 15 Hz): keeps a sound centred on zero so that
// the fades really reach silence.
void removeDc(Samples& sound)
{
    // With r just below 1, about 0.9957, a constant input adds no difference and the output decays
    // towards zero.
    const double r = 1.0 - 2.0 * std::numbers::pi * 15.0 / sampleRate;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (double& s : sound) {
        const double out = s - previousIn + r * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

} // namespace

Samples finished(Samples sound)
{
    // The DC filter has to run before the fades, since its output can be away from zero at the
    // end.
    removeDc(sound);
    fadeIn(sound, 0.002);
    fadeOut(sound, 0.02);
    double peak = 0.0;
    // The peak is measured last because the steps above change it. A silent or empty sound skips
    // the scaling, which would divide by zero.
    for (double s : sound)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0)
        for (double& s : sound)
            s *= finishedPeak / peak;
    return sound;
}

} // namespace soundgen
