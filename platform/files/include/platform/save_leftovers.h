#pragma once
#include <QString>

namespace platform {

// What repairKilledSaves found of a save killed part-way.
struct SaveRepair {
    // The temporary files of killed saves that were removed.
    int temporariesRemoved = 0;
    enum class OldText {
        NotNeeded,   // no copy of an old text, or the file is whole
        Restored,    // the file was torn by a killed in-place save; its old text is back
        NotRestored, // the file is torn and could not be written: `copy` holds the old text
    };
    OldText oldText = OldText::NotNeeded;
    QString copy;
};

// Tidies what saves of `path` (a link is followed) left when they were
// killed, touching only files this program's saves made, known by their
// full names and, for a copy, by what it holds, and none that a save still
// running holds locked:
// - the temporary files that were never renamed over a file go, those of
//   any file in that folder;
// - a copy of the old text kept by an in-place write puts that text back,
//   unless the file is whole and newer: it holds the text that save wrote
//   (same length and SHA-256 as the copy records), or it is no longer the
//   file the copy was made of (another program replaced it since). Then the
//   copy goes.
// Called when a program opens the file; every save runs it first.
SaveRepair repairKilledSaves(const QString& path);

} // namespace platform
