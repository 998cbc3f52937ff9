#include "platform/file_write.h"
#include "platform/save_leftovers.h"

#include "support/write_faults.h"
#include "support/small_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::SmallDisk;

namespace {

// One injected failure: `step` fails with `error` after `letThrough` calls
// of it went through.
struct Fault {
    WriteStep step;
    // An errno value, handed to the writer as if the system call had set it; 0 would mean no
    // failure.
    int error;
    // With 0 the first call of the step fails; with 1 the first succeeds and the second and later
    // ones fail.
    int letThrough = 0;
};

// Installs faults for its lifetime.
class Faults {
public:
    explicit Faults(QList<Fault> faults)
    {
        // The call counts live inside the hook, so each Faults object starts from zero. Only steps
        // named by a fault are counted, each under its own number, which lets a list combine
        // faults on different steps. For {Write, ENOSPC, 1} the first call compares 0 >= 1 and
        // passes, the second compares 1 >= 1 and returns ENOSPC.
        setWriteFaultHook([faults = std::move(faults), calls = QHash<int, int>()](WriteStep step) mutable {
            for (const Fault& f : faults)
                if (f.step == step && calls[int(step)]++ >= f.letThrough)
                    return f.error;
            return 0;
        });
    }
    ~Faults() { setWriteFaultHook({}); }
};

// A file that cannot be opened gives a marker text instead of an empty array, so a lost file is
// not mistaken for an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The mode is set with chmod after the content is written: the umask does not reduce it, and a
// mode without write permission, such as 0444, cannot stop the fixture from being written.
void put(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Uses lstat, so a symbolic link is described itself and not its target. For a missing path the
// result stays all zero.
struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Lists hidden names too, so a leftover temporary file starting with a dot shows up, and with
// System also FIFOs and broken links. Sorting by name makes two listings comparable.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs `work` in a child process and gives its exit status as waitpid reports it.
template <typename Work>
int inChild(Work work)
{
    const pid_t pid = ::fork();
    // _exit ends the child without running exit handlers or static destructors inherited from the
    // test program, which belong to the parent.
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    // Not 0 from the start, so a waitpid that fails does not read as a successful child. A child
    // killed by a signal also gives a status other than 0.
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status;
}

const QByteArray Old = "; mina inställningar\r\n[Options]\r\nSound=1\r\n[Annat]\r\nx=1\r\n";
// Shorter than Old, so writing it into the same file without cutting the file to length would
// leave a tail of Old behind.
const QByteArray New = "[Options]\r\nSound=0\r\n";
// Larger than one write chunk, so a failure can strike in the middle.
const QByteArray BigOld(100 * 1024, 'o');
// Longer than BigOld, so undoing a partial write in place may also mean shrinking the file back to
// 100 KiB.
const QByteArray BigNew(150 * 1024, 'n');

} // namespace

// Lets a test column hold a list of faults. It stands outside the unnamed namespace because the
// macro specialises a Qt template.
Q_DECLARE_METATYPE(QList<Fault>)

class FileWriteTest : public QObject {
    Q_OBJECT

    // The user's state folder, where a copy goes when the file's folder takes none.
    QTemporaryDir state;

    QStringList stateFiles() const
    {
        QStringList files;
        QDirIterator it(state.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private slots:
    void initTestCase()
    {
        // The program's name, which its save files carry.
        QCoreApplication::setApplicationName("Quorana");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    }

    // Qt Test runs this after each data row, so a hook does not reach the next one.
    void cleanup() { setWriteFaultHook({}); }

    // While a save runs, the files it makes beside the file bear names no
    // person gives, that say whose they are; an in-place write's copy holds
    // the whole old text and what the new one will be.
    void aSavesFilesSayTheyAreOurs_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("temporary file") << false;
        QTest::newRow("copy of the old text") << true;
    }

    void aSavesFilesSayTheyAreOurs()
    {
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        put(path, BigOld);
        if (inPlace)
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("länk")).constData()) == 0);
        QStringList during;
        QByteArray copy;
        setWriteFaultHook([&](WriteStep step) {
            if (step == (inPlace ? WriteStep::WriteInPlace : WriteStep::Rename) && during.isEmpty()) {
                during = entries(dir.path());
                copy = bytesOf(dir.filePath("notes.txt.quorana-before-saving.tmp"));
            }
            return 0;
        });
        QVERIFY(writeWholeFile(path, BigNew));
        setWriteFaultHook({});
        during.removeAll("notes.txt");
        during.removeAll("länk");
        QCOMPARE(during.size(), 1);
        if (inPlace) {
            QCOMPARE(during[0], "notes.txt.quorana-before-saving.tmp");
            const QByteArray header = copy.left(copy.indexOf('\n') + 1);
            QVERIFY2(header.startsWith("#copy-before-saving 1 "), header.constData());
            QVERIFY2(header.contains(" old=102400:") && header.contains(" new=153600:"), header.constData());
            QVERIFY(copy.mid(header.size()) == BigOld);
        } else {
            QVERIFY2(QRegularExpression("^notes\\.txt\\.quorana-saving-[0-9a-f]{16}\\.tmp$").match(during[0]).hasMatch(),
                     qPrintable(during[0]));
        }
        QVERIFY(bytesOf(path) == BigNew);
        QCOMPARE(entries(dir.path()), inPlace ? QStringList({"länk", "notes.txt"}) : QStringList{"notes.txt"});
    }

    // A write killed at any step, of either way, leaves the old file or the
    // whole new one once repairKilledSaves has run, and nothing beside it;
    // a write in place torn part-way gets its old text back from the copy,
    // also where the folder took no copy and the state folder did.
    void aKilledWriteIsMended_data()
    {
        testsupport::addEveryWriteStep();
        QTest::newRow("in place, copy in the state folder: second chunk")
            << QString("no new files") << WriteStep::WriteInPlace << 1;
        QTest::newRow("in place, copy in the state folder: flush")
            << QString("no new files") << WriteStep::SyncInPlace << 0;
    }

    void aKilledWriteIsMended()
    {
        QFETCH(QString, path);
        QFETCH(WriteStep, step);
        QFETCH(int, letThrough);
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.txt");
        put(file, BigOld);
        if (path == "in place")
            QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("länk")).constData()) == 0);
        const QStringList before = entries(dir.path());
        const bool noNewFiles = path == "no new files";

        QVERIFY(testsupport::killedAt(step, [&] {
            if (noNewFiles) {
                // Neither the temporary file nor the copy may be made beside it.
                setWriteFaultHook([step, letThrough, calls = 0, copies = 0](WriteStep reached) mutable {
                    if (reached == WriteStep::CreateTemporary || (reached == WriteStep::CreateCopy && copies++ == 0))
                        return EACCES;
                    if (reached == step && calls++ >= letThrough)
                        ::raise(SIGKILL);
                    return 0;
                });
            }
            writeWholeFile(file, BigNew);
        }, letThrough));
        const QByteArray killed = bytesOf(file);
        const bool torn = killed != BigOld && killed != BigNew;
        const SaveRepair repair = repairKilledSaves(file);

        QCOMPARE(torn, path != "rename" && step == WriteStep::WriteInPlace && letThrough == 1);
        QCOMPARE(repair.oldText, torn ? SaveRepair::OldText::Restored : SaveRepair::OldText::NotNeeded);
        QVERIFY(bytesOf(file) == (torn ? BigOld : killed));
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(stateFiles(), QStringList());
    }

    // A torn file that cannot be written when it is met keeps the copy, whose
    // place is told, and gets its old text back once it can be written.
    void aTornFileThatCannotBeWrittenKeepsTheCopy()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.txt");
        put(file, BigOld);
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("länk")).constData()) == 0);
        QVERIFY(testsupport::killedAt(WriteStep::WriteInPlace, [&] { writeWholeFile(file, BigNew); }, 1));
        const QByteArray torn = bytesOf(file);
        QVERIFY(torn != BigOld && torn != BigNew);
        // Immutable: not even root may write it.
        const auto setImmutable = [&](bool on) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            int flags = 0;
            bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (!setImmutable(true))
            QSKIP("this file system or user cannot make a file immutable");
        const SaveRepair refused = repairKilledSaves(file);
        setImmutable(false);
        QCOMPARE(refused.oldText, SaveRepair::OldText::NotRestored);
        QCOMPARE(refused.copy, dir.filePath("notes.txt.quorana-before-saving.tmp"));
        QVERIFY(bytesOf(file) == torn);
        QVERIFY(bytesOf(refused.copy).endsWith(BigOld));

        QCOMPARE(repairKilledSaves(file).oldText, SaveRepair::OldText::Restored);
        QVERIFY(bytesOf(file) == BigOld);
        QCOMPARE(entries(dir.path()), QStringList({"länk", "notes.txt"}));
    }

    // A file that bears a copy's name but not a copy's text is a person's
    // own: it neither stands in for the notes nor goes, and an in-place write
    // keeps its copy in the state folder instead.
    void aFileNamedLikeACopyIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.txt");
        const QString mine = dir.filePath("notes.txt.quorana-before-saving.tmp");
        put(file, BigOld);
        put(mine, "mina egna anteckningar\n");
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("länk")).constData()) == 0);
        QCOMPARE(repairKilledSaves(file).oldText, SaveRepair::OldText::NotNeeded);
        QVERIFY(testsupport::killedAt(WriteStep::WriteInPlace, [&] { writeWholeFile(file, BigNew); }, 1));
        QCOMPARE(stateFiles().size(), 1);
        QCOMPARE(repairKilledSaves(file).oldText, SaveRepair::OldText::Restored);
        QVERIFY(bytesOf(file) == BigOld);
        QCOMPARE(bytesOf(mine), "mina egna anteckningar\n");
        QCOMPARE(stateFiles(), QStringList());
    }

    // Where no copy of the old text can be kept, nothing is written in place.
    void noCopyNoWriteInPlace()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.txt");
        put(file, Old);
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("länk")).constData()) == 0);
        Faults injected({{WriteStep::CreateCopy, EACCES}});
        QVERIFY(!writeWholeFile(file, New));
        QCOMPARE(bytesOf(file), Old);
        QCOMPARE(entries(dir.path()), QStringList({"länk", "notes.txt"}));
    }

    // Tidying takes the temporary files of killed saves of any file in the
    // folder, but not those a save still running holds, until it is gone.
    void aRunningSavesFilesStay()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.txt");
        put(file, Old);
        const QString running = dir.filePath("notes.txt.quorana-saving-0123456789abcdef.tmp");
        put(running, New);
        put(dir.filePath("andra.txt.quorana-saving-fedcba9876543210.tmp"), New);
        const int fd = ::open(QFile::encodeName(running).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        QCOMPARE(repairKilledSaves(file).temporariesRemoved, 1);
        QCOMPARE(entries(dir.path()), QStringList({"notes.txt", "notes.txt.quorana-saving-0123456789abcdef.tmp"}));
        ::close(fd);
        QCOMPARE(repairKilledSaves(file).temporariesRemoved, 1);
        QCOMPARE(entries(dir.path()), QStringList{"notes.txt"});
    }

    // What is written lands where the user expects, with the old file's
    // mode, inode (for hard links) and links kept.
    void writesTheTarget_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("new file") << "new";
        QTest::newRow("plain file, mode kept") << "plain";
        QTest::newRow("hard link, both names") << "hardlink";
        QTest::newRow("absolute symlink, link kept") << "abslink";
        QTest::newRow("relative symlink from another folder") << "rellink";
        // The link exists but its target does not: the file has to appear at the target, with the
        // link kept.
        QTest::newRow("symlink to a missing file") << "dangling";
    }

    void writesTheTarget()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("real"));
        QDir().mkpath(dir.filePath("other"));
        const QString real = dir.filePath("real/T.INI");
        QString written = real; // the name saved to
        if (setup != "new" && setup != "dangling")
            put(real, Old, 0604);
        if (setup == "hardlink") {
            written = dir.filePath("other/link.ini");
            QVERIFY(::link(QFile::encodeName(real).constData(), QFile::encodeName(written).constData()) == 0);
        } else if (setup == "abslink" || setup == "dangling") {
            written = dir.filePath("other/link.ini");
            QVERIFY(QFile::link(real, written));
        } else if (setup == "rellink") {
            written = dir.filePath("other/link.ini");
            // The link text is relative to the folder "other" that holds the link, not to the
            // working directory, so resolving it from anywhere else misses the file.
            QVERIFY(::symlink("../real/T.INI", QFile::encodeName(written).constData()) == 0);
        }
        // Used only for the hard link, where the file exists by now. Renaming a new file over one
        // name would give that name a new inode and leave the other name with the old text.
        const ino_t inode = statOf(real).st_ino;

        QVERIFY(writeWholeFile(written, New));

        QCOMPARE(bytesOf(real), New);
        QCOMPARE(bytesOf(written), New);
        if (setup == "hardlink")
            QCOMPARE(statOf(real).st_ino, inode);
        else if (written != real)
            QVERIFY(QFileInfo(written).isSymLink());
        if (setup == "new") {
            // The umask can only be read by setting it, so it is set to 0 and put back at once.
            // With a umask of 022 a new file is expected to have 0666 & ~022 = 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            QCOMPARE(statOf(real).st_mode & 07777, 0666 & ~mask);
        } else if (setup != "dangling") {
            QCOMPARE(statOf(real).st_mode & 07777, mode_t(0604));
        }
        // Looks in the target's folder, where a forgotten temporary file would show beside T.INI.
        QCOMPARE(entries(dir.filePath("real")), QStringList{"T.INI"});
    }

    void refusesAndKeepsWhatIsThere_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("over a folder") << "folder";
        QTest::newRow("write-protected file") << "protected";
        QTest::newRow("loop of links") << "loop";
        QTest::newRow("missing folder") << "nofolder";
        QTest::newRow("a FIFO") << "fifo";
    }

    void refusesAndKeepsWhatIsThere()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        QString saved = path;
        if (setup == "folder") {
            QVERIFY(QDir().mkpath(path + "/inside"));
        } else if (setup == "protected") {
            // Nothing here skips the row for root, so the refusal is expected of root too, whom
            // the permission bits alone do not stop.
            put(path, Old, 0444);
        } else if (setup == "loop") {
            QVERIFY(QFile::link(path, dir.filePath("b")));
            QVERIFY(QFile::link(dir.filePath("b"), path));
        } else if (setup == "nofolder") {
            saved = dir.filePath("no/such/T.INI");
        } else if (setup == "fifo") {
            // Nobody reads from this FIFO, so a plain blocking open for writing would hang the
            // test.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
        }
        const QStringList before = entries(dir.path());

        QVERIFY(!writeWholeFile(saved, New));

        QCOMPARE(entries(dir.path()), before);
        if (setup == "folder")
            QVERIFY(QFileInfo(path + "/inside").isDir());
        if (setup == "protected")
            QCOMPARE(bytesOf(path), Old);
    }

    // Every step is checked: a failed write, flush or close keeps the old
    // file and leaves nothing beside it; where only the temporary file or the
    // rename is refused the text is written in place (the inode stays).
    void eachStepIsChecked_data()
    {
        QTest::addColumn<QList<Fault>>("faults");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("inPlace");
        using S = WriteStep;
        QTest::newRow("disk full mid-write") << QList<Fault>{{S::Write, ENOSPC, 1}} << false << false;
        QTest::newRow("flush fails") << QList<Fault>{{S::Sync, EIO}} << false << false;
        QTest::newRow("close fails") << QList<Fault>{{S::Close, EDQUOT}} << false << false;
        QTest::newRow("no new file in the folder") << QList<Fault>{{S::CreateTemporary, EACCES}} << true << true;
        QTest::newRow("owner cannot be given back") << QList<Fault>{{S::SetOwner, EPERM}} << true << true;
        QTest::newRow("rename refused") << QList<Fault>{{S::Rename, EBUSY}} << true << true;
        // Two faults in a row: the first forces the write in place, the second refuses the room
        // for it. inPlace has no effect on rows that are not written, since the inode is compared
        // only after a success.
        QTest::newRow("in place, no room") << QList<Fault>{{S::CreateTemporary, EACCES}, {S::Reserve, ENOSPC}}
                                           << false << true;
        QTest::newRow("in place, fails mid-write")
            << QList<Fault>{{S::CreateTemporary, EACCES}, {S::WriteInPlace, EIO, 1}} << false << true;
        QTest::newRow("in place, flush fails") << QList<Fault>{{S::CreateTemporary, EACCES}, {S::SyncInPlace, EIO}}
                                               << false << true;
    }

    void eachStepIsChecked()
    {
        QFETCH(QList<Fault>, faults);
        QFETCH(bool, written);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        put(path, BigOld, 0640);
        const ino_t inode = statOf(path).st_ino;
        bool ok = false;
        {
            // The inner block ends the faults before the results are read.
            Faults injected(faults);
            ok = writeWholeFile(path, BigNew);
        }
        QCOMPARE(ok, written);
        QVERIFY(bytesOf(path) == (written ? BigNew : BigOld));
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(dir.path()), QStringList{"notes.txt"});
        // A temporary file exists at the same time as the old one and so has another inode number;
        // an unchanged number therefore means the text was written in place.
        if (written)
            QCOMPARE(statOf(path).st_ino == inode, inPlace);
    }

    // A process killed at any point of the write leaves the old file whole.
    void aKilledWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<WriteStep>("step");
        QTest::addColumn<int>("letThrough");
        QTest::newRow("mid-write") << WriteStep::Write << 1;
        QTest::newRow("before the flush") << WriteStep::Sync << 0;
        QTest::newRow("before the close") << WriteStep::Close << 0;
        QTest::newRow("before the rename") << WriteStep::Rename << 0;
    }

    void aKilledWriteLeavesTheOldFile()
    {
        QFETCH(WriteStep, step);
        QFETCH(int, letThrough);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        put(path, BigOld);
        QVERIFY(testsupport::killedAt(step, [&] { writeWholeFile(path, BigNew); }, letThrough));
        QVERIFY(bytesOf(path) == BigOld);

        // Whatever the killed process left in the folder must not stop a later write from another
        // process.
        QVERIFY(inChild([&] { return writeWholeFile(path, BigNew); }) == 0);
        QVERIFY(bytesOf(path) == BigNew);
    }

    // A full disk and a read-only mount, on real file systems.
    void aFullOrReadOnlyDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("existing");
        QTest::newRow("full, existing file") << false << true;
        QTest::newRow("full, new file") << false << false;
        QTest::newRow("read-only, existing file") << true << true;
        QTest::newRow("read-only, new file") << true << false;
    }

    void aFullOrReadOnlyDiskKeepsTheOldFile()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, existing);
        QString why;
        if (!SmallDisk::available(&why))
            QSKIP(qPrintable("cannot mount here (" + why + "); eachStepIsChecked injects the same failures"));
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        QVERIFY(SmallDisk::mount(disk, 64 * 1024));
        const QString path = disk + "/T.INI";
        if (existing)
            put(path, Old);
        if (readOnly)
            QVERIFY(SmallDisk::makeReadOnly(disk));
        else
            SmallDisk::fill(disk);
        // Listed after the disk is filled or made read-only, so the comparison covers only what
        // the write itself changes.
        const QStringList before = entries(disk);

        const bool ok = writeWholeFile(path, Old + New);

        // Results are collected and the disk unmounted before the checks, because a failing
        // QVERIFY or QCOMPARE returns at once and would leave the disk mounted inside the
        // temporary folder.
        const QByteArray after = bytesOf(path);
        const QStringList left = entries(disk);
        SmallDisk::unmount(disk);
        QVERIFY(!ok);
        QCOMPARE(left, before);
        if (existing)
            QCOMPARE(after, Old);
    }

    // Another user saving a shared file: the owner, group and mode stay, also
    // where the folder takes no new files; a file that user may not write is
    // refused.
    void anotherUserKeepsTheOwner_data()
    {
        QTest::addColumn<mode_t>("folderMode");
        QTest::addColumn<mode_t>("fileMode");
        QTest::addColumn<bool>("written");
        // This user could create a replacement but not give it to root, so a plain rename would
        // change the owner.
        QTest::newRow("shared folder") << mode_t(0777) << mode_t(0666) << true;
        QTest::newRow("folder takes no new files") << mode_t(0755) << mode_t(0666) << true;
        // The folder would let this user rename a new file over the old one; the file's own mode
        // must still decide.
        QTest::newRow("file not theirs to write") << mode_t(0777) << mode_t(0644) << false;
    }

    void anotherUserKeepsTheOwner()
    {
        QFETCH(mode_t, folderMode);
        QFETCH(mode_t, fileMode);
        QFETCH(bool, written);
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user; eachStepIsChecked injects the refused owner");
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), folderMode) == 0);
        const QString path = dir.filePath("delad.txt");
        put(path, Old, fileMode);
        const gid_t users = 100;
        QVERIFY(::chown(QFile::encodeName(path).constData(), 0, users) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), fileMode) == 0);
        // Where the folder takes no new files, the copy of the old text goes
        // to that user's own state folder.
        QTemporaryDir theirState;
        QVERIFY(::chmod(QFile::encodeName(theirState.path()).constData(), 0777) == 0);
        const int status = inChild([&] {
            qputenv("XDG_STATE_HOME", QFile::encodeName(theirState.path()));
            const gid_t nogroup = 65534;
            return ::setgroups(1, &nogroup) == 0 && ::setgid(nogroup) == 0 && ::setuid(65534) == 0
                   && writeWholeFile(path, New);
        });
        QCOMPARE(status == 0, written);
        QCOMPARE(bytesOf(path), written ? New : Old);
        QCOMPARE(statOf(path).st_uid, uid_t(0));
        QCOMPARE(statOf(path).st_gid, users);
        QCOMPARE(statOf(path).st_mode & 07777, fileMode);
        QCOMPARE(entries(dir.path()), QStringList{"delad.txt"});
        QDirIterator left(theirState.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY(!left.hasNext());
    }
};

// Creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(FileWriteTest)
#include "file_write_test.moc"
