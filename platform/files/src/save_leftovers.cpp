#include "platform/save_leftovers.h"
#include "platform/regular_file.h"
#include "save_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using namespace savefiles;

// A regular file of ours that no running save holds, opened and locked, or -1.
int openUnheld(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !lockForSave(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The temporary files of this program's killed saves in the folder of
// `target`, whatever file they were for.
int removeTemporaries(const QString& target)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    int removed = 0;
    const QStringList names = folder.entryList({QStringLiteral("*-saving-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporary(name))
            continue;
        const std::string path = QFile::encodeName(folder.filePath(name)).toStdString();
        const int fd = openUnheld(path, O_RDONLY);
        if (fd < 0)
            continue;
        removed += ::unlink(path.c_str()) == 0;
        ::close(fd);
    }
    return removed;
}

// Puts a torn file's old text back from the copy at `copyPath`, or leaves
// the copy alone when it is not ours or a save still holds it.
SaveRepair::OldText mend(const std::string& target, const std::string& copyPath)
{
    const int fd = openUnheld(copyPath, O_RDONLY);
    if (fd < 0)
        return SaveRepair::OldText::NotNeeded;
    QFile reader;
    const QByteArray bytes = reader.open(fd, QIODevice::ReadOnly) ? reader.readAll() : QByteArray("?");
    reader.close();
    const auto release = [&] {
        ::unlink(copyPath.c_str());
        ::close(fd);
    };
    if (!bytes.isEmpty() && !looksLikeCopy(bytes)) {
        ::close(fd); // a file of someone else's that happens to bear the name
        return SaveRepair::OldText::NotNeeded;
    }
    const auto copy = readCopy(bytes);
    struct stat st;
    if (!copy || ::stat(target.c_str(), &st) != 0 || st.st_dev != copy->first.device
        || st.st_ino != copy->first.inode) {
        // Cut short while it was made, before the file was touched; or the
        // file is gone or was replaced since: nothing to put back.
        release();
        return SaveRepair::OldText::NotNeeded;
    }
    const CopyHeader& header = copy->first;
    const QByteArray& oldText = copy->second;
    const std::optional<QByteArray> now = readRegularFile(QFile::decodeName(target.c_str()));
    if (now && (*now == oldText || (now->size() == header.newSize && hashOf(*now) == header.newHash))) {
        release();
        return SaveRepair::OldText::NotNeeded;
    }
    const int out = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool restored = out >= 0 && writeAllAt(out, oldText, std::nullopt)
                          && ::ftruncate(out, oldText.size()) == 0 && ::fsync(out) == 0;
    if (out >= 0)
        ::close(out);
    if (!restored) {
        ::close(fd);
        return SaveRepair::OldText::NotRestored;
    }
    release();
    return SaveRepair::OldText::Restored;
}

} // namespace

SaveRepair repairKilledSaves(const QString& path)
{
    SaveRepair repair;
    const std::string target = followLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    if (target.empty())
        return repair;
    repair.temporariesRemoved = removeTemporaries(QFile::decodeName(target.c_str()));
    for (const std::string& copy : {copyBeside(target), copyInStateFolder(target)}) {
        const SaveRepair::OldText found = mend(target, copy);
        if (found == SaveRepair::OldText::NotNeeded)
            continue;
        repair.oldText = found;
        if (found == SaveRepair::OldText::NotRestored)
            repair.copy = QFile::decodeName(copy.c_str());
        break;
    }
    return repair;
}

} // namespace platform
