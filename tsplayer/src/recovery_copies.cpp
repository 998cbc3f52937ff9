#include "recovery_copies.h"

#include "platform/file_write.h"
#include "platform/regular_file.h"
#include "platform/save_leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {
const QString CopySuffix = QStringLiteral(".notes");
const QString LockSuffix = QStringLiteral(".lock");

std::unique_ptr<QLockFile> lockFor(const QString& copyPath)
{
    QString lockPath = copyPath;
    lockPath.replace(lockPath.size() - CopySuffix.size(), CopySuffix.size(), LockSuffix);
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A lock is stale only when its process is gone, however long it has
    // been held: an instance may run for days.
    lock->setStaleLockTime(0);
    return lock;
}

std::optional<UnsavedNotes> readCopy(const QString& path)
{
    const auto bytes = platform::readRegularFile(path);
    return bytes ? decodeUnsavedNotes(*bytes) : std::nullopt;
}
} // namespace

LeftRecoveryCopy::LeftRecoveryCopy(QString path, UnsavedNotes notes, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path))
    , notes_(std::move(notes))
    , lock_(std::move(lock))
{
}

LeftRecoveryCopy::~LeftRecoveryCopy() = default;

void LeftRecoveryCopy::discard() { QFile::remove(path_); }

QString RecoveryCopies::folder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(base).filePath(QStringLiteral("quorana"));
}

RecoveryCopies::RecoveryCopies()
    : folder_(folder())
{
    if (!QDir().mkpath(folder_))
        return;
    // The copies are the user's notes: for the user's eyes only.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The process names the copy; the random part keeps a later process
    // given the same number from taking a copy its predecessor left.
    const QString id = QStringLiteral("%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString copy = QDir(folder_).filePath(id + CopySuffix);
    auto lock = lockFor(copy);
    if (!lock->tryLock(0))
        return;
    ownLock_ = std::move(lock);
    ownCopyPath_ = copy;
}

RecoveryCopies::~RecoveryCopies()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

void RecoveryCopies::keep(UnsavedNotes notes) { ask(std::move(notes)); }

void RecoveryCopies::remove() { ask(std::nullopt); }

void RecoveryCopies::ask(Wanted wanted)
{
    if (ownCopyPath_.isEmpty())
        return;
    {
        std::lock_guard lock(mutex_);
        if (!wanted && !copyMayExist_)
            return;
        copyMayExist_ = wanted.has_value();
        pending_ = std::move(wanted);
        if (!worker_.joinable())
            worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void RecoveryCopies::finishPending()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryCopies::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_)
            return;
        const Wanted wanted = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        // A failed write leaves the last copy whole; the next change tries again.
        if (wanted)
            platform::writeWholeFile(ownCopyPath_, encodeUnsavedNotes(*wanted));
        else
            QFile::remove(ownCopyPath_);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

std::unique_ptr<LeftRecoveryCopy> RecoveryCopies::takeLeft()
{
    if (ownCopyPath_.isEmpty())
        return nullptr;
    const QFileInfoList copies =
        QDir(folder_).entryInfoList({QLatin1Char('*') + CopySuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& entry : copies) {
        const QString path = entry.absoluteFilePath();
        if (path == ownCopyPath_ || entry.isSymLink())
            continue;
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue; // its instance is still running
        // Its instance is gone, so no write of it is under way.
        platform::repairKilledSaves(path);
        if (auto notes = readCopy(path))
            return std::unique_ptr<LeftRecoveryCopy>(new LeftRecoveryCopy(path, std::move(*notes), std::move(lock)));
    }
    sweepLocksOfInstancesGone();
    return nullptr;
}

void RecoveryCopies::sweepLocksOfInstancesGone()
{
    const QFileInfoList locks = QDir(folder_).entryInfoList({QLatin1Char('*') + LockSuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : locks) {
        QString copy = entry.absoluteFilePath();
        copy.replace(copy.size() - LockSuffix.size(), LockSuffix.size(), CopySuffix);
        if (copy == ownCopyPath_ || QFileInfo::exists(copy))
            continue;
        auto lock = lockFor(copy);
        if (lock->tryLock(0))
            platform::repairKilledSaves(copy);
        // Unlocking on destruction removes the lock file.
    }
}

void RecoveryCopies::adopt(LeftRecoveryCopy& left)
{
    finishPending();
    std::lock_guard lock(mutex_);
    if (QFile::exists(ownCopyPath_))
        QFile::remove(ownCopyPath_);
    // A rename within the folder: the copy is never absent.
    if (QFile::rename(left.path_, ownCopyPath_))
        copyMayExist_ = true;
}
