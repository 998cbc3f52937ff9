#include "platform/file_write.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::function<int(WriteStep)>& faultHook()
{
    static std::function<int(WriteStep)> hook;
    return hook;
}

// True when the test hook makes `step` fail; errno is set as the system would.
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

// One write(2) chunk; small enough that a failure in the middle of a text is
// something the tests can reach.
constexpr qsizetype Chunk = 64 * 1024;

bool writeAllAt(int fd, const QByteArray& bytes, WriteStep step)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (injected(step))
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

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, or an empty
// string for a loop of links or a link that cannot be read. The last target
// need not exist yet.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? path : std::string();
        if (!S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || n >= ssize_t(target.size()))
            return {};
        target.resize(n);
        path = target.front() == '/' ? target : folderOf(path) + '/' + target;
    }
    return {};
}

// A new file beside `target`, made with `mode` (the umask applies), or -1.
int createTemporary(const std::string& target, mode_t mode, std::string& name)
{
    if (injected(WriteStep::CreateTemporary))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + std::to_string(QRandomGenerator::global()->bounded(100000000u)) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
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

QByteArray readAll(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes into the open file itself. Room for the new text is reserved before
// the old text is touched, and the old text is put back if a step fails.
bool replaceInPlace(int fd, const std::string& target, const QByteArray& bytes, off_t oldSize)
{
    const QByteArray before = readAll(target);
    const bool canRestore = before.size() == oldSize;
    if (bytes.size() > oldSize) {
        // The size stays as it is, so a refusal leaves the file untouched.
        // Some file systems cannot reserve; the write below still reports a full disk.
        if (injected(WriteStep::Reserve)
            || (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && errno != EOPNOTSUPP)) {
            const int error = errno;
            ::ftruncate(fd, oldSize); // frees what was reserved past the end
            errno = error;
            return false;
        }
    }
    if (writeAllAt(fd, bytes, WriteStep::WriteInPlace) && ::ftruncate(fd, bytes.size()) == 0
        && !injected(WriteStep::SyncInPlace) && ::fsync(fd) == 0)
        return true;
    const int error = errno;
    if (canRestore) {
        // The old text's own blocks take it back without new room.
        ssize_t done = 0;
        while (done < before.size()) {
            const ssize_t n = ::pwrite(fd, before.constData() + done, before.size() - done, done);
            if (n <= 0 && errno != EINTR)
                break;
            done += std::max<ssize_t>(n, 0);
        }
        ::ftruncate(fd, oldSize);
        ::fsync(fd);
    }
    errno = error;
    return false;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const std::string target = followLinks(QFile::encodeName(path).toStdString());
    if (target.empty())
        return false;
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
                  || (outcome == Outcome::WriteInPlace && replaceInPlace(fd, target, bytes, old.st_size));
    } else {
        written = replaceInPlace(fd, target, bytes, old.st_size);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

void setWriteFaultHook(std::function<int(WriteStep)> hook) { faultHook() = std::move(hook); }

} // namespace platform
