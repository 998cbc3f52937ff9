#pragma once
#include <QString>
#include <chrono>

namespace platform {

// Removes the temporary files that saves of `path` left beside it when the
// program was killed before the rename: regular files named as our saves
// name them ("<file name>." and six letters or digits), in that folder only,
// and only those not touched for `olderThan`, so that a save another copy of
// the program is making right now keeps its file. Returns how many went.
int removeSaveLeftovers(const QString& path, std::chrono::seconds olderThan = std::chrono::seconds(60));

} // namespace platform
