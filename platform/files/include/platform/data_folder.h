#pragma once
#include <QString>

namespace platform {

// The folder of a program's own installed files (sounds, lessons), given as
// the path from the folder holding the program, which the install layout
// fixes when the suite is configured: the tree stays movable as a whole.
QString installedDataFolder(const QString& fromProgram);

} // namespace platform
