#include "platform/file_write.h"
#include "platform/save_leftovers.h"
#include "save_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace savefiles {

namespace {
std::function<int(WriteStep)>& faultHook()
{
    static std::function<int(WriteStep)> hook;
    return hook;
}

// One write(2) chunk; small enough that a failure in the middle of a text is
// something the tests can reach.
constexpr qsizetype Chunk = 64 * 1024;
} // namespace

bool injected(WriteStep step)
{
    if (!faultHook())
        return false;
    const int error = faultHook()(step);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

bool writeAllAt(int fd, const QByteArray& bytes, std::optional<WriteStep> step)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (step && injected(*step))
            return false;
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, std::min(Chunk, bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace savefiles

namespace {

using namespace savefiles;

// A new file beside `target`, made with `mode` (the umask applies) and
// locked, so that no tidying removes it while this save makes it; or -1.
int createTemporary(const std::string& target, mode_t mode, std::string& name)
{
    if (injected(WriteStep::CreateTemporary))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat st;
        // Removed between its making and the lock: as if it could not be made.
        if (!lockForSave(fd) || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            errno = EAGAIN;
            return -1;
        }
        return fd;
    }
    return -1;
}

enum class Outcome { Written, Failed, WriteInPlace };

// Writes through a temporary file and a rename. `old` is the file being
// replaced, or null for a new one.
Outcome replaceByRename(const std::string& target, const QByteArray& bytes, const struct stat* old)
{
    std::string temporary;
    const int fd = createTemporary(target, old ? 0600 : 0666, temporary);
    if (fd < 0)
        return old ? Outcome::WriteInPlace : Outcome::Failed;
    Outcome fallback = Outcome::Failed;
    bool ok = true;
    if (old) {
        // Owner first: a change of owner clears the set-id bits the mode may
        // hold. A user who may not give the file back to its owner writes it
        // in place instead.
        ok = !injected(WriteStep::SetOwner) && ::fchown(fd, old->st_uid, old->st_gid) == 0;
        if (!ok)
            fallback = Outcome::WriteInPlace;
        ok = ok && ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && writeAllAt(fd, bytes, WriteStep::Write);
    ok = ok && !injected(WriteStep::Sync) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0 && !injected(WriteStep::Close);
    ok = ok && closed;
    // The folder is not synced after the rename: a crash before it reaches
    // the disk brings back the old file, which is whole.
    if (ok && !injected(WriteStep::Rename) && ::rename(temporary.c_str(), target.c_str()) == 0)
        return Outcome::Written;
    if (ok && old)
        fallback = Outcome::WriteInPlace; // everything but the rename worked
    ::unlink(temporary.c_str());
    return fallback;
}

// The old text of the file, whole, or nothing.
std::optional<QByteArray> oldTextOf(const std::string& target, off_t size)
{
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    char more;
    // Short, or grown while read: not the text to keep.
    const bool whole = done == text.size() && ::pread(fd, &more, 1, done) == 0;
    ::close(fd);
    return whole ? std::optional(text) : std::nullopt;
}

void syncFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The synced copy of a file's old text that an in-place write keeps until
// the new text is synced; held locked while it lives.
struct KeptCopy {
    std::string path;
    int fd = -1;
};

std::optional<KeptCopy> keepCopy(const std::string& target, const struct stat& old, const QByteArray& oldText,
                                 const QByteArray& newText)
{
    const QByteArray bytes =
        copyBytes({old.st_dev, old.st_ino, oldText.size(), hashOf(oldText), newText.size(), hashOf(newText)}, oldText);
    for (const std::string& path : {copyBeside(target), copyInStateFolder(target)}) {
        if (path != copyBeside(target))
            QDir().mkpath(QFileInfo(QFile::decodeName(path.c_str())).absolutePath());
        if (injected(WriteStep::CreateCopy))
            continue;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            continue; // a folder that takes no new files, or a name in use: the next place
        struct stat st;
        bool ok = lockForSave(fd) && ::fstat(fd, &st) == 0 && st.st_nlink > 0;
        ok = ok && writeAllAt(fd, bytes, WriteStep::WriteCopy);
        ok = ok && !injected(WriteStep::SyncCopy) && ::fsync(fd) == 0;
        if (ok) {
            syncFolderOf(path); // so that the copy's name outlives a power cut too
            return KeptCopy{path, fd};
        }
        const int error = errno;
        ::unlink(path.c_str());
        ::close(fd);
        errno = error;
    }
    return std::nullopt;
}

void removeCopy(const KeptCopy& copy)
{
    if (!injected(WriteStep::RemoveCopy))
        ::unlink(copy.path.c_str());
    ::close(copy.fd);
}

// Writes into the open file itself. A synced copy of the old text is kept
// beside it first, so that a kill or power cut part-way through leaves what
// the next open needs to put the old text back; room for the new text is
// reserved before the old text is touched, and the old text is put back at
// once if a step fails.
bool replaceInPlace(int fd, const std::string& target, const QByteArray& bytes, const struct stat& old)
{
    const std::optional<QByteArray> before = oldTextOf(target, old.st_size);
    if (!before) {
        errno = EIO;
        return false;
    }
    const std::optional<KeptCopy> copy = keepCopy(target, old, *before, bytes);
    if (!copy)
        return false;
    if (bytes.size() > old.st_size) {
        // The size stays as it is, so a refusal leaves the file untouched.
        // Some file systems cannot reserve; the write below still reports a full disk.
        if (injected(WriteStep::Reserve)
            || (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && errno != EOPNOTSUPP)) {
            const int error = errno;
            ::ftruncate(fd, old.st_size); // frees what was reserved past the end
            removeCopy(*copy);
            errno = error;
            return false;
        }
    }
    if (writeAllAt(fd, bytes, WriteStep::WriteInPlace) && ::ftruncate(fd, bytes.size()) == 0
        && !injected(WriteStep::SyncInPlace) && ::fsync(fd) == 0) {
        removeCopy(*copy);
        return true;
    }
    const int error = errno;
    // The old text's own blocks take it back without new room.
    const bool restored =
        writeAllAt(fd, *before, std::nullopt) && ::ftruncate(fd, old.st_size) == 0 && ::fsync(fd) == 0;
    if (restored)
        removeCopy(*copy);
    else
        ::close(copy->fd); // the copy stays for the next open to put back
    errno = error;
    return false;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const std::string target = followLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    if (target.empty())
        return false;
    // What killed saves of this file left: gone before a new save begins, and
    // a torn file whole again before its text is kept as the old one.
    repairKilledSaves(QFile::decodeName(target.c_str()));
    struct stat old;
    if (::stat(target.c_str(), &old) != 0)
        return errno == ENOENT && replaceByRename(target, bytes, nullptr) == Outcome::Written;
    if (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR))
        return false;
    // Whatever way the text goes, the file itself must take a write: this asks
    // the system, which knows read-only mounts, protected files and access rights.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = false;
    if (old.st_nlink <= 1) {
        const Outcome outcome = replaceByRename(target, bytes, &old);
        written = outcome == Outcome::Written
                  || (outcome == Outcome::WriteInPlace && replaceInPlace(fd, target, bytes, old));
    } else {
        written = replaceInPlace(fd, target, bytes, old);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

void setWriteFaultHook(std::function<int(WriteStep)> hook) { savefiles::faultHook() = std::move(hook); }

} // namespace platform
