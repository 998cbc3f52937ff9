#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Replaces the whole content of a file with `bytes`; the one way every
// program writes a file. Each step is checked (write, sync, close, rename),
// so a full disk or a refused step reports false and leaves the old file
// whole.
//
// Normally a temporary file beside the target takes the new text and is then
// renamed over it, so a crash leaves the old or the new file, never half of
// either; it gets the old file's mode and owner. Where that cannot be done
// (no new file may be made in the folder, the owner cannot be given back, the
// file has other hard links, the rename is refused) the text is written into
// the file itself: a synced copy of the old text is kept first (beside the
// file, or in the program's state folder where the folder takes no new
// files; without one the save is refused), its space is reserved, the old
// text is put back if the write fails after all, and the copy goes once the
// new text is synced. A save killed part-way leaves what repairKilledSaves
// (save_leftovers.h) mends; every save runs it first for its file.
//
// A symbolic link is followed: its target is written and the link stays. A
// folder, a device or a file its owner may not write (a write-protected file,
// even for root) is refused.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// The steps a write goes through, named for failure injection in tests.
enum class WriteStep {
    CreateTemporary, // make the temporary file beside the target
    SetOwner,        // give the temporary file the old file's owner
    Write,           // each chunk of text into the temporary file
    Sync,            // flush the temporary file to the disk
    Close,           // close the temporary file
    Rename,          // put the temporary file in the target's place
    CreateCopy,      // make the copy of the old text, for a write in place
    WriteCopy,       // each chunk of the copy
    SyncCopy,        // flush the copy to the disk
    Reserve,         // reserve room for a write in place
    WriteInPlace,    // each chunk of text into the file itself
    SyncInPlace,     // flush the file itself
    RemoveCopy,      // remove the copy once the new text is on the disk
};

// Test hook: called before each step; a non-zero errno value makes that step
// fail as if the system had refused it. An empty function removes the hook.
void setWriteFaultHook(std::function<int(WriteStep)> hook);

} // namespace platform
