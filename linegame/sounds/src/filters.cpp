/*
 * Filters or distorts a sample buffer in place, one sample at a time. The filter reads its cutoff
 * curve again at each sample and carries two state values forward, while the shaper has no memory.
 */
#include "filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

void filter(Samples& sound, Pass pass, const Curve& cutoffHz, double q)
{
    // Trapezoidal state-variable filter: stays stable while the cutoff moves.
    const double k = 1.0 / q;
    double ic1 = 0.0;
    double ic2 = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // The upper limit, 9922.5 Hz, keeps the angle given to tan below pi/2, where it would blow
        // up.
        const double fc = std::clamp(cutoffHz(timeOf(i)), 10.0, 0.45 * sampleRate);
        const double g = std::tan(std::numbers::pi * fc / sampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v0 = sound[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (pass) {
        case Pass::Low:
            sound[i] = v2;
            break;
        case Pass::Band:
            sound[i] = v1;
            break;
        case Pass::High:
            sound[i] = v0 - k * v1 - v2;
            break;
        }
    }
}

void saturate(Samples& sound, double drive)
{
    // Dividing by tanh(drive) maps an input of 1 back to 1; drive must not be zero.
    const double norm = std::tanh(drive);
    for (double& s : sound)
        s = std::tanh(drive * s) / norm;
}

} // namespace soundgen
