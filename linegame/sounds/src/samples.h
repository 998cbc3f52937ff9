#pragma once
// Mono sample buffers and the time curves that shape them. Samples are
// doubles in -1..1; time is in seconds from the start of a sound.
#include <cstddef>
#include <functional>
#include <vector>

namespace soundgen {

inline constexpr int sampleRate = 22050;

using Samples = std::vector<double>;
// A value that changes over time: a frequency, a gain, a filter cutoff.
using Curve = std::function<double(double seconds)>;

std::size_t frameCount(double seconds);
double timeOf(std::size_t frame);
double noteHz(int midiNote);

Curve constant(double value);
// Exponential glide (pitch-like), then holds `to`.
Curve glide(double from, double to, double seconds);
// Straight line, then holds `to`.
Curve ramp(double from, double to, double seconds);
// Linear attack to 1, then exponential decay with the given half-life.
Curve pluck(double attack, double halfLife);
// Attack, decay to the sustain level, hold, and release ending at `length`.
Curve adsr(double attack, double decay, double sustain, double release, double length);

void applyGain(Samples& sound, const Curve& gainAt);
// Raised-cosine fades over the first or last `seconds`: smooth enough that
// a sound cut short makes no click.
void fadeIn(Samples& sound, double seconds);
void fadeOut(Samples& sound, double seconds);
// Adds `sound` into `into` starting at `atSeconds`, growing `into` as needed.
void mixInto(Samples& into, const Samples& sound, double atSeconds, double gain = 1.0);

// The last step of every effect: DC removed, a short fade at each end so
// nothing clicks, and the peak set to -1 dBFS.
Samples finished(Samples sound);
inline constexpr double finishedPeak = 0.8912509381337456; // -1 dBFS

} // namespace soundgen
