#pragma once
// Faults put into platform::writeWholeFile for the tests of saving: a step
// that fails with an error, and a process killed part-way through a write,
// as by a power cut or `kill -9`.
#include "platform/file_write.h"

#include <QTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Makes one step of every write fail with `error` while it lives.
struct InjectedWriteFault {
    InjectedWriteFault(platform::WriteStep step, int error)
    {
        platform::setWriteFaultHook([=](platform::WriteStep s) { return s == step ? error : 0; });
    }
    ~InjectedWriteFault() { platform::setWriteFaultHook({}); }
    InjectedWriteFault(const InjectedWriteFault&) = delete;
    InjectedWriteFault& operator=(const InjectedWriteFault&) = delete;
};

// The rows of a test killed at each step that matters to a caller of the
// write: while the bytes go out, before they are flushed, before the rename.
inline void addKilledWriteSteps()
{
    using platform::WriteStep;
    QTest::addColumn<WriteStep>("step");
    QTest::newRow("mid-write") << WriteStep::Write;
    QTest::newRow("before the flush") << WriteStep::Sync;
    QTest::newRow("before the rename") << WriteStep::Rename;
}

// Whether `save`, run in a child process, was killed where the write reached
// `step` for the time after the first `letThrough`.
inline bool killedAt(platform::WriteStep step, const std::function<void()>& save, int letThrough = 0)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int calls = 0;
        platform::setWriteFaultHook([&](platform::WriteStep reached) {
            if (reached == step && calls++ >= letThrough)
                ::raise(SIGKILL);
            return 0;
        });
        save();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace testsupport
