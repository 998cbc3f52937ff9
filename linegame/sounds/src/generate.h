#pragma once
// Writes every sound file the line game needs into one folder.
#include <filesystem>

namespace soundgen {

// Creates `folder` if needed and writes the 23 effects and "zorvell.mid".
// Throws std::exception when something cannot be made or written.
void writeAllSounds(const std::filesystem::path& folder);

} // namespace soundgen
