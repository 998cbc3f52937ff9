/*
 * Renders and writes the effects one by one, then the tune; an exception ends the run and leaves
 * earlier files in place.
 */
#include "generate.h"

#include "effects.h"
#include "tune.h"
#include "wave_file.h"

namespace soundgen {

void writeAllSounds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const Effect& effect : effects())
        writeFileAtomically(folder / effect.fileName, waveFileBytes(effect.make()));
    writeFileAtomically(folder / "zorvell.mid", zorvellTuneFile());
}

} // namespace soundgen
