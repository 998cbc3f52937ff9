#pragma once
// Filters and shapers applied in place.
#include "samples.h"

namespace soundgen {

enum class Pass { Low, Band, High };

// A state-variable filter whose cutoff may move over time; q 0.707 is flat,
// higher rings at the cutoff.
void filter(Samples& sound, Pass pass, const Curve& cutoffHz, double q = 0.707);

// Soft clipping (tanh) for grit: engines, crashes.
void saturate(Samples& sound, double drive);

} // namespace soundgen
