#pragma once
// "zorvell.mid": the game's background tune.
#include "midi_file.h"

#include <cstdint>
#include <vector>

namespace soundgen {

std::vector<std::uint8_t> zorvellTuneFile();

} // namespace soundgen
