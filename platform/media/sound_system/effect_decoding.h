#pragma once
// A whole sound file decoded into the output's format, for a wave effect.
#include "audio_output.h"

#include <QString>
#include <vector>

namespace platform::media {

// An effect is held whole in memory, so what a file may cost is bounded:
// 64 MiB is over six minutes of CD-quality stereo.
constexpr std::size_t kMaxEffectBytes = 64 * 1024 * 1024;

// The samples of `file` in `format`. Throws MediaError when the file cannot
// be decoded, holds no sound, or would take more than kMaxEffectBytes.
std::vector<Uint8> decodeEffect(const QString& file, const OutputFormat& format);

} // namespace platform::media
