#pragma once
// A write killed part-way through, as by a power cut or `kill -9`: the saving
// runs in a child process that is killed when the write reaches a given step,
// so the test can then look at what the file holds.
#include "platform/file_write.h"

#include <QTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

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
