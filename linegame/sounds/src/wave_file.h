#pragma once
// Writing 16-bit PCM mono WAV files.
#include "samples.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

// The whole file: RIFF header, "fmt " chunk and "data" chunk. Samples beyond
// -1..1 are clamped; full scale is never reached (±32767).
std::vector<std::uint8_t> waveFileBytes(const Samples& sound, int rate = sampleRate);

// Writes the bytes through a temporary file and a rename, so that a failed
// run never leaves half a file under the real name. Throws std::runtime_error.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace soundgen
