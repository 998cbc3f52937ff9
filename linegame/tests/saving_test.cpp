// Writing the settings file at exit where the disk refuses: a full or
// read-only file system, a write-protected file, a process killed mid-write;
// and through a symbolic link. The old file stays whole, with its comment and
// foreign section, and "Unable to write to" shows once. Real small file
// systems are mounted where this process may mount; elsewhere the same
// failures are injected.
#include "zorvell_fixture.h"

#include "platform/file_write.h"
#include "platform/ini_file.h"
#include "support/write_faults.h"
#include "support/small_disk.h"

#include <unistd.h>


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
        // The program's name, which its save files carry.
        QCoreApplication::setApplicationName("Zorvell99");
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

    // The exit replaces the file once, and ends with the bytes that writing
    // the fourteen keys one replacement at a time ended with: keys in their
    // order where they stand, new ones appended, foreign lines kept.
    void theExitReplacesTheFileOnceWithTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("the game's file with a comment and a foreign section") << OldIni;
        QTest::newRow("keys in another order, some missing, a duplicate")
            << QByteArray("[Position]\r\ny1=300\r\nx0=10\r\n[Options]\r\nLevel=4\r\nSound=1\r\nLevel=2\r\n"
                          "; mitt\r\n\r\n[Settings]\r\nFirsttime=0\r\nannan=1\r\n");
        QTest::newRow("an editor's LF file") << QByteArray("[settings]\nfirsttime=0\n[OPTIONS]\nsound = 0\n");
        QTest::newRow("no file") << QByteArray();
    }

    void theExitReplacesTheFileOnceWithTheSameBytes()
    {
        QFETCH(QByteArray, before);
        ZorvellFixture f(before);
        f.form->MenuPopOn1->setChecked(false);
        f.form->Teleport1->setChecked(false);
        if (before.isEmpty())
            QFile::remove(f.iniPath());
        else
            put(f.iniPath(), before);

        // What the fourteen single-key writes made of the same file.
        QTemporaryDir keyByKey;
        const QString reference = keyByKey.filePath("ZORVELL.INI");
        if (!before.isEmpty())
            put(reference, before);
        const auto key = [&](const char* section, const char* name, int value) {
            IniFile ini(reference);
            ini.writeInteger(QLatin1String(section), QLatin1String(name), value);
            ini.save();
        };
        TForm1& w = *f.form;
        key("Options", "Sound", w.SoundOn1->checked());
        key("Options", "Music", w.MusicOn1->checked());
        key("Options", "MenuPop", w.MenuPopOn1->checked());
        key("Options", "Level", GameState::speed);
        key("Options", "uLevel", GameState::userSpeed);
        key("Options", "Teleport", w.Teleport1->checked());
        key("Options", "Stuff", w.Stuff1->checked());
        key("Options", "Asphalt", w.Asfalt1->checked());
        key("Options", "UserSpeed", w.User1->checked());
        key("Settings", "Firsttime", 0);
        key("Position", "x0", w.x());
        key("Position", "y0", w.y());
        key("Position", "x1", w.outerSize().width());
        key("Position", "y1", w.outerSize().height());

        f.dialogs.shown.clear(); // a first start's questions
        int replacements = 0;
        setWriteFaultHook([&](WriteStep step) {
            replacements += step == WriteStep::Rename;
            return 0;
        });
        const bool closed = f.form->close();
        setWriteFaultHook({});

        QVERIFY(closed);
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(replacements, 1);
        QCOMPARE(bytesOf(f.iniPath()), bytesOf(reference));
        QVERIFY(bytesOf(f.iniPath()).contains("MenuPop=0\r\n"));
    }

    // A kill at any of the renames an exit could make leaves the old file or
    // the whole new one, never some keys old and some new.
    void aKilledExitLeavesTheOldOrTheNewFile()
    {
        QByteArray whole;
        {
            ZorvellFixture f;
            put(f.iniPath(), OldIni);
            f.form->MenuPopOn1->setChecked(false);
            f.form->SoundOn1->setChecked(true);
            QVERIFY(f.form->close());
            whole = bytesOf(f.iniPath());
        }
        QVERIFY(whole != OldIni);
        for (int renamesBefore = 0; renamesBefore < 14; ++renamesBefore) {
            ZorvellFixture f;
            put(f.iniPath(), OldIni);
            f.form->MenuPopOn1->setChecked(false);
            f.form->SoundOn1->setChecked(true);
            testsupport::killedAt(WriteStep::Rename, [&] { f.form->close(); }, renamesBefore);
            const QByteArray after = bytesOf(f.iniPath());
            QVERIFY2(after == OldIni || after == whole, qPrintable(QString("killed after %1 renames:\n%2")
                                                                       .arg(renamesBefore)
                                                                       .arg(QString::fromLatin1(after))));
        }
    }

    // A person's files beside the settings, named like a save's files, stay
    // through starts, saves, failed saves and the tidying after a killed
    // save; the killed save's own temporary file goes at the next start.
    void filesBesideTheSettingsStay()
    {
        const QList<testsupport::LookAlike> files = testsupport::lookAlikesOf("ZORVELL.INI", "zorvell99");
        ZorvellFixture f(ZorvellFixture::kSettledIni, QSize(640, 480), {},
                         [&](ZorvellFixture& f) { testsupport::putLookAlikes(f.config.path(), files); });
        const QString folder = f.config.path();
        QCOMPARE(testsupport::lookAlikesLost(folder, files), QStringList());
        QVERIFY(f.form->quitta());
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(testsupport::lookAlikesLost(folder, files), QStringList());
        {
            InjectedWriteFault full(WriteStep::Write, ENOSPC);
            QVERIFY(f.form->quitta());
        }
        QCOMPARE(f.dialogs.texts(), QStringList{QString("Unable to write to %1.").arg(f.iniPath())});
        QCOMPARE(testsupport::lookAlikesLost(folder, files), QStringList());
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(testsupport::killedAt(WriteStep::Rename, [&] { f.form->quitta(); }));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), before.size() + 1);
        f.form->skalning();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(testsupport::lookAlikesLost(folder, files), QStringList());
    }

    // Killed at every step of both ways the file is written, the next start
    // finds the old settings or the whole new ones, never a torn file, and
    // nothing of the save left beside it; where a killed in-place write tore
    // the file, the old text is put back and a box says so.
    void aKilledSaveIsMendedAtTheNextStart_data() { testsupport::addEveryWriteStep(); }

    void aKilledSaveIsMendedAtTheNextStart()
    {
        QFETCH(QString, path);
        QFETCH(WriteStep, step);
        QFETCH(int, letThrough);
        // Larger than a write chunk, and the keys first, so a torn write
        // differs from the old text at its start; the exit adds [Position].
        QByteArray old = "[Options]\r\nSound=1\r\n[Settings]\r\nFirsttime=0\r\n[Annat program]\r\n";
        for (int i = 0; old.size() < 100 * 1024; ++i)
            old += "nyckel" + QByteArray::number(i) + "=ett värde som ett annat program har sparat\r\n";
        ZorvellFixture f(old);
        QTemporaryDir elsewhere;
        if (path == "in place")
            QVERIFY(::link(QFile::encodeName(f.iniPath()).constData(),
                           QFile::encodeName(elsewhere.filePath("ZORVELL.INI")).constData())
                    == 0);
        f.form->SoundOn1->setChecked(false);
        f.dialogs.shown.clear();

        const auto isNew = [](const QByteArray& bytes) {
            return bytes.startsWith("[Options]\r\nSound=0\r\n") && bytes.contains("\r\n[Position]\r\nx0=");
        };

        QVERIFY(testsupport::killedAt(step, [&] { f.form->quitta(); }, letThrough));
        const bool torn = bytesOf(f.iniPath()) != old && !isNew(bytesOf(f.iniPath()));
        f.form->skalning();

        const QByteArray after = bytesOf(f.iniPath());
        QVERIFY2(after == old || isNew(after), after.left(200).constData());
        QCOMPARE(torn, path == "in place" && step == WriteStep::WriteInPlace && letThrough == 1);
        if (torn) {
            QCOMPARE(after, old);
            QCOMPARE(f.dialogs.texts(), QStringList{QString("Sparningen av inställningarna i \"%1\" avbröts innan den "
                                                            "var klar. De förra inställningarna är återställda.")
                                                        .arg(f.iniPath())});
        } else {
            QVERIFY(f.dialogs.shown.empty());
        }
        QCOMPARE(QDir(f.config.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZORVELL.INI"});
        if (path == "in place") {
            QCOMPARE(bytesOf(elsewhere.filePath("ZORVELL.INI")), after);
            // And the next exit saves the whole file again.
            f.form->SoundOn1->setChecked(false);
            QVERIFY(f.form->quitta());
            QVERIFY(isNew(bytesOf(f.iniPath())));
            QCOMPARE(QDir(f.config.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZORVELL.INI"});
        }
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
