// Writing the settings file at exit where the disk refuses: a full or
// read-only file system, a write-protected file, a process killed mid-write;
// and through a symbolic link. The old file stays whole, with its comment and
// foreign section, and "Unable to write to" shows once. Real small file
// systems are mounted where this process may mount; elsewhere the same
// failures are injected.
#include "zorvell_fixture.h"

#include "platform/file_write.h"
#include "support/write_faults.h"
#include "support/small_disk.h"


using namespace platform;
using testsupport::SmallDisk;
using testsupport::InjectedWriteFault;

namespace {

// The user's comment line, the game's keys and a foreign section.
const QByteArray OldIni = "; sparad av Zorvell\r\n"
                          "[Settings]\r\nFirsttime=0\r\n"
                          "[Options]\r\nSound=0\r\nMusic=0\r\nMenuPop=1\r\nLevel=3\r\nuLevel=5\r\n"
                          "Teleport=1\r\nStuff=1\r\nAsphalt=1\r\nUserSpeed=0\r\n"
                          "[Position]\r\nx0=50\r\ny0=50\r\nx1=640\r\ny1=480\r\n"
                          "[Annat program]\r\nnyckel=värde\r\n";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

} // namespace

class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString why;
        if (!SmallDisk::available(&why))
            qInfo("no real small file systems here (%s): the failures are injected", qPrintable(why));
    }

    void aRefusedWriteKeepsTheWholeFile_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("full file system") << "full";
        QTest::newRow("read-only file system") << "readonly";
        QTest::newRow("write-protected file") << "protected";
    }

    void aRefusedWriteKeepsTheWholeFile()
    {
        QFETCH(QString, where);
        ZorvellFixture f;
        const QString disk = f.config.filePath("disk");
        const bool mounted = where != "protected" && SmallDisk::available();
        if (mounted)
            QVERIFY(SmallDisk::mount(disk, 64 * 1024));
        QDir().mkpath(disk);
        const QString ini = disk + "/ZORVELL.INI";
        put(ini, OldIni);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk));
        if (where == "protected")
            QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner));
        if (mounted && where == "full")
            SmallDisk::fill(disk);
        if (mounted && where == "readonly")
            QVERIFY(SmallDisk::makeReadOnly(disk));
        std::unique_ptr<InjectedWriteFault> injected;
        if (!mounted && where == "full")
            injected = std::make_unique<InjectedWriteFault>(WriteStep::Write, ENOSPC);
        if (!mounted && where == "readonly")
            injected = std::make_unique<InjectedWriteFault>(WriteStep::Write, EROFS);
        f.dialogs.shown.clear();

        QVERIFY(f.form->close());

        injected.reset();
        const QByteArray after = bytesOf(ini);
        if (mounted)
            SmallDisk::unmount(disk);
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(f.dialogs.shown[0].text, QString("Unable to write to %1.").arg(ini));
        QCOMPARE(after, OldIni);
    }

    void aLinkedSettingsFileIsWrittenThroughTheLink()
    {
        ZorvellFixture f;
        QTemporaryDir elsewhere;
        const QString real = elsewhere.filePath("zorvell.ini");
        put(real, OldIni);
        QFile::remove(f.iniPath());
        QVERIFY(QFile::link(real, f.iniPath()));
        f.form->MenuPopOn1->setChecked(false);
        QVERIFY(f.form->close());
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(QFileInfo(f.iniPath()).isSymLink());
        const QByteArray after = bytesOf(real);
        QVERIFY(after.contains("\r\nMenuPop=0\r\n"));
        QVERIFY(after.startsWith("; sparad av Zorvell\r\n"));
        QVERIFY(after.endsWith("[Annat program]\r\nnyckel=värde\r\n"));
    }

    // Killed while writing a key, at each step up to the rename: the file
    // holds all it held.
    void aKilledWriteLeavesTheWholeFile_data() { testsupport::addKilledWriteSteps(); }

    void aKilledWriteLeavesTheWholeFile()
    {
        QFETCH(WriteStep, step);
        ZorvellFixture f;
        put(f.iniPath(), OldIni);
        QVERIFY(testsupport::killedAt(step, [&] { f.form->close(); }));
        QCOMPARE(bytesOf(f.iniPath()), OldIni);
    }
};

QTEST_MAIN(SavingTest)
#include "saving_test.moc"
