#pragma once
// The files a save makes beside the file it writes, and how they are known
// again: writeWholeFile makes them, repairKilledSaves removes what a killed
// save left. Inside the layer only.
#include "platform/file_write.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::savefiles {

// True when the test hook makes `step` fail; errno is then set as the system would.
bool injected(WriteStep step);

// Writes all of `bytes` at the start of `fd`, each chunk a `step` when given.
bool writeAllAt(int fd, const QByteArray& bytes, std::optional<WriteStep> step);

// The file a path names once its symbolic links are followed, or an empty
// string for a loop of links or a link that cannot be read. The last target
// need not exist yet.
std::string followLinks(std::string path);

// Names no person gives, and that say which program made them:
// "notes.txt.quorana-saving-<16 hex digits>.tmp" for the new text before
// its rename, "notes.txt.quorana-before-saving.tmp" for the copy of the old
// text an in-place write keeps.
std::string temporaryName(const std::string& target);
bool isTemporary(const QString& fileName);
std::string copyBeside(const std::string& target);
// Where the copy goes when the file's folder takes no new files: a folder of
// its own in the program's state folder, "$XDG_STATE_HOME/quorana/
// copies-before-saving/", named for the file's path.
std::string copyInStateFolder(const std::string& target);

// A copy starts with one line that says what it is and what it needs: the
// file it belongs to (device and inode), the old text's length and SHA-256,
// which follow the line, and those of the new text being written.
struct CopyHeader {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 oldSize = 0;
    QByteArray oldHash; // hex
    qint64 newSize = 0;
    QByteArray newHash; // hex
};
QByteArray hashOf(const QByteArray& bytes);
QByteArray copyBytes(const CopyHeader& header, const QByteArray& oldText);
// True when `bytes` begin as a copy does (the start of the line is there),
// whether or not the copy is whole.
bool looksLikeCopy(const QByteArray& bytes);
// The header and the old text of a whole copy; nothing when the copy was
// cut short or is not one.
std::optional<std::pair<CopyHeader, QByteArray>> readCopy(const QByteArray& bytes);

// Takes the lock a save holds on a file it is making; false when a save
// that is still running holds it.
bool lockForSave(int fd);

} // namespace platform::savefiles
