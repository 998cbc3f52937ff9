#pragma once
// Faults put into platform::writeWholeFile for the tests of saving: a step
// that fails with an error, and a process killed part-way through a write,
// as by a power cut or `kill -9`.
#include "platform/file_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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

// The rows of a test killed at every step of both ways a file is written:
// "path" is "rename" for a file with one name in a folder that takes new
// files, "in place" for one with a second hard link. `letThrough` 1 on a
// chunk step needs a text of more than one 64 KB chunk; a kill at Reserve
// needs a new text longer than the old.
inline void addEveryWriteStep()
{
    using platform::WriteStep;
    QTest::addColumn<QString>("path");
    QTest::addColumn<WriteStep>("step");
    QTest::addColumn<int>("letThrough");
    const struct {
        const char* name;
        WriteStep step;
        int letThrough;
    } rename[] = {{"temporary made", WriteStep::CreateTemporary, 0}, {"owner given", WriteStep::SetOwner, 0},
                  {"first chunk", WriteStep::Write, 0},               {"second chunk", WriteStep::Write, 1},
                  {"flush", WriteStep::Sync, 0},                      {"close", WriteStep::Close, 0},
                  {"rename", WriteStep::Rename, 0}},
      inPlace[] = {{"copy made", WriteStep::CreateCopy, 0},     {"copy's first chunk", WriteStep::WriteCopy, 0},
                   {"copy's second chunk", WriteStep::WriteCopy, 1}, {"copy flushed", WriteStep::SyncCopy, 0},
                   {"room reserved", WriteStep::Reserve, 0},         {"first chunk", WriteStep::WriteInPlace, 0},
                   {"second chunk", WriteStep::WriteInPlace, 1},     {"flush", WriteStep::SyncInPlace, 0},
                   {"copy removed", WriteStep::RemoveCopy, 0}};
    for (const auto& row : rename)
        QTest::addRow("rename: %s", row.name) << QStringLiteral("rename") << row.step << row.letThrough;
    for (const auto& row : inPlace)
        QTest::addRow("in place: %s", row.name) << QStringLiteral("in place") << row.step << row.letThrough;
}

// A file of a person's own beside `fileName`, with a name like those of a
// save's files.
struct LookAlike {
    QString name;
    QByteArray bytes;
};

// Backups, numbered copies, editors' swap and backup files, and names a
// step from ours (`program` is the program's name as its save files carry
// it), each holding text of its own.
inline QList<LookAlike> lookAlikesOf(const QString& fileName, const QString& program)
{
    const QString stem = fileName.section(QLatin1Char('.'), 0, -2);
    const QString ext = fileName.section(QLatin1Char('.'), -1);
    QStringList names;
    for (const char* suffix : {".backup", ".orig01", ".old123", ".2024v1", ".AbCdEf", ".000000", ".orig", ".bak",
                               ".1", ".2", "~", ".tmp", ".12345678.tmp", ".7.tmp"})
        names << fileName + QLatin1String(suffix);
    names << stem + QStringLiteral(" (1).") + ext << stem + QStringLiteral(" (kopia).") + ext
          << stem + QStringLiteral("-2.") + ext << QLatin1Char('.') + fileName + QStringLiteral(".swp")
          << QLatin1Char('.') + fileName + QStringLiteral(".swo") << QLatin1Char('#') + fileName + QLatin1Char('#')
          << fileName.toLower() + QStringLiteral(".AbCdEf")
          << fileName + QLatin1Char('.') + program + QStringLiteral("-saving-0123456789abcde.tmp")
          << fileName + QLatin1Char('.') + program + QStringLiteral("-saving-0123456789ABCDEF.tmp")
          << fileName + QLatin1Char('.') + program + QStringLiteral("-saving-0123456789abcdef")
          << fileName + QLatin1Char('.') + program + QStringLiteral("-saving-0123456789abcdef.tmp.bak")
          << fileName + QLatin1Char('.') + program + QStringLiteral("-before-saving.tmp");
    QList<LookAlike> files;
    for (const QString& name : names)
        files.append({name, "en egen fil: " + name.toUtf8() + "\r\n"});
    return files;
}

// Puts the look-alikes in `folder`, an hour old, as files left long ago are.
inline void putLookAlikes(const QString& folder, const QList<LookAlike>& files)
{
    for (const LookAlike& f : files) {
        QFile file(QDir(folder).filePath(f.name));
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(f.bytes) == f.bytes.size(), qPrintable(f.name));
        file.flush();
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
}

// The look-alikes that are no longer in `folder` as they were put.
inline QStringList lookAlikesLost(const QString& folder, const QList<LookAlike>& files)
{
    QStringList lost;
    for (const LookAlike& f : files) {
        QFile file(QDir(folder).filePath(f.name));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != f.bytes)
            lost << f.name;
    }
    return lost;
}

} // namespace testsupport
