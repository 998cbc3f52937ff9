#pragma once
#include "unsaved_notes.h"

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QLockFile;

// A recovery copy that an instance of the program no longer running left
// behind. Its lock is held while this lives, so that no other instance
// starting at the same moment offers it too.
class LeftRecoveryCopy {
public:
    ~LeftRecoveryCopy();
    LeftRecoveryCopy(const LeftRecoveryCopy&) = delete;
    LeftRecoveryCopy& operator=(const LeftRecoveryCopy&) = delete;

    const UnsavedNotes& notes() const { return notes_; }
    // Not wanted back: the copy goes.
    void discard();

private:
    friend class RecoveryCopies;
    LeftRecoveryCopy(QString path, UnsavedNotes notes, std::unique_ptr<QLockFile> lock);

    QString path_;
    UnsavedNotes notes_;
    std::unique_ptr<QLockFile> lock_;
};

// The recovery copies of unsaved notes, in the program's own folder in the
// user's state folder ($XDG_STATE_HOME, normally ~/.local/state): never
// beside the notes. Each running instance keeps a copy of its own, named
// after its process and guarded by a lock file that tells whether that
// process still runs; a copy whose process is gone is left for the next
// start to offer back.
//
// Writes (through platform::writeWholeFile) and removals run on a worker
// thread, so whoever asks for them never waits on the disk.
class RecoveryCopies {
public:
    RecoveryCopies();
    // Waits for what was asked. A copy still kept stays on disk, unlocked,
    // for the next start to offer.
    ~RecoveryCopies();
    RecoveryCopies(const RecoveryCopies&) = delete;
    RecoveryCopies& operator=(const RecoveryCopies&) = delete;

    // "$XDG_STATE_HOME/quorana", or "~/.local/state/quorana" where that
    // variable is unset or not an absolute path.
    static QString folder();
    // This instance's copy; empty when the folder cannot be used, and then
    // no copy is kept.
    QString ownCopyPath() const { return ownCopyPath_; }

    // Writes `notes` as this instance's copy, replacing the last one. When
    // several are asked for before the worker comes to them, only the last
    // is written.
    void keep(UnsavedNotes notes);
    // Removes this instance's copy.
    void remove();
    // Waits until everything asked so far is on disk.
    void finishPending();

    // A copy left by an instance that is gone, the most recently written
    // first; nothing when none is left. A copy that cannot be read is
    // passed over and left where it is.
    std::unique_ptr<LeftRecoveryCopy> takeLeft();
    // Makes `left` this instance's copy, as if this instance had written it.
    void adopt(LeftRecoveryCopy& left);

private:
    // A kept copy, or nothing for a removal.
    using Wanted = std::optional<UnsavedNotes>;
    void ask(Wanted wanted);
    void work();
    // Lock files of instances gone that left no copy, and the temporary
    // files of writes they were killed in.
    void sweepLocksOfInstancesGone();

    QString folder_;
    QString ownCopyPath_;
    std::unique_ptr<QLockFile> ownLock_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Wanted> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    // False while no copy of this instance can be on disk: a removal then
    // needs no work.
    bool copyMayExist_ = false;
    // Started with the first copy, so an instance whose text is never
    // changed runs no thread.
    std::thread worker_;
};
