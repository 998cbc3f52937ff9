// Saving the notes where the disk refuses: a full or read-only file system, a
// folder that takes no new files, a write-protected file, a folder in the
// way, a symbolic link, a process killed mid-write. The old file stays whole
// and the message shows every time. Real small file systems are mounted
// where this process may mount; elsewhere the same failures are injected.
#include "quorana_fixture.h"

#include "platform/file_write.h"
#include "support/write_faults.h"
#include "support/small_disk.h"

#include <QApplication>

#include <unistd.h>

using platform::WriteStep;
using testsupport::SmallDisk;
using testsupport::InjectedWriteFault;

namespace {

// 550 bytes of notes, as a lesson's file might hold.
QByteArray oldNotes()
{
    QByteArray text = "LJUDFIL=lektion.wav\r\n";
    while (text.size() < 550)
        text += "00:15 - ord och meningar\r\n";
    return text.left(548) + "\r\n";
}

QString messageFor(const QString& name)
{
    return "Kan ej spara fil \"" + name + "\" - utrymme slut? Skrivskydd?";
}

} // namespace

class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QString why;
        if (!SmallDisk::available(&why))
            qInfo("no real small file systems here (%s): the failures are injected", qPrintable(why));
    }

    void aRefusedSaveKeepsTheOldFileAndTheText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("saveAs"); // a new name through "Spara som", else "Spara"
        QTest::newRow("full file system") << "full" << false;
        QTest::newRow("full file system, new name") << "full" << true;
        QTest::newRow("read-only file system") << "readonly" << false;
        QTest::newRow("read-only folder, new name") << "readonly" << true;
        QTest::newRow("write-protected file") << "protected" << false;
        QTest::newRow("over a folder") << "folder" << true;
    }

    void aRefusedSaveKeepsTheOldFileAndTheText()
    {
        QFETCH(QString, where);
        QFETCH(bool, saveAs);
        QuoranaFixture f;
        const QString disk = f.path("disk");
        const bool mounted = (where == "full" || where == "readonly") && SmallDisk::available();
        if (mounted)
            QVERIFY(SmallDisk::mount(disk, 64 * 1024));
        QDir().mkpath(disk);
        const QString notes = disk + "/anteckningar.txt";
        const QString other = disk + "/ny.txt";
        f.put("disk/anteckningar.txt", oldNotes());
        f.form->LoadTextFile(notes);
        f.dialogs.shown.clear(); // the linked recording is missing
        QTest::keyClicks(f.form->Memo1, "mer text ");
        const QString caption = f.form->windowTitle();
        if (where == "protected")
            QVERIFY(QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        if (where == "folder")
            QVERIFY(QDir().mkpath(other + "/inne"));
        if (mounted && where == "full")
            SmallDisk::fill(disk);
        if (mounted && where == "readonly")
            QVERIFY(SmallDisk::makeReadOnly(disk));
        std::unique_ptr<InjectedWriteFault> injected;
        if (!mounted && where == "full")
            injected = std::make_unique<InjectedWriteFault>(WriteStep::Write, ENOSPC);
        if (!mounted && where == "readonly")
            injected = std::make_unique<InjectedWriteFault>(saveAs ? WriteStep::CreateTemporary : WriteStep::Write, EROFS);

        if (saveAs) {
            f.dialogs.files.push_back(other);
            f.form->SaveAs1Click();
        } else {
            f.form->Save1Click();
        }

        injected.reset();
        const QByteArray onDisk = f.bytesOf("disk/anteckningar.txt");
        const bool otherExists = QFileInfo(other).isFile();
        if (mounted)
            SmallDisk::unmount(disk);
        QCOMPARE(f.dialogs.texts(), QStringList{messageFor(saveAs ? other : notes)});
        QCOMPARE(onDisk, oldNotes());
        QVERIFY(!otherExists);
        QVERIFY(f.form->FModified);
        QCOMPARE(f.form->windowTitle(), caption);
        QVERIFY(f.form->Memo1->text().startsWith("mer text LJUDFIL=lektion.wav\n"));
        // So closing still asks before the text is lost.
        f.dialogs.answers.push_back(platform::Answer::No);
        f.form->show();
        f.form->Exit1Click();
        QCOMPARE(f.dialogs.texts().last(), "Ej sparad - vill du avsluta i alla fall?");
        QVERIFY(f.form->isVisible());
    }

    // Saves that must succeed: through a symbolic link (the link stays and its
    // target takes the text) and into a folder that takes no new files,
    // where the file itself is written.
    void aSaveReachesTheFileTheNameStandsFor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("through a symbolic link") << "link";
        QTest::newRow("folder takes no new files") << "nonew";
    }

    void aSaveReachesTheFileTheNameStandsFor()
    {
        QFETCH(QString, where);
        QuoranaFixture f;
        QDir().mkpath(f.path("mål"));
        const QString real = f.put("mål/anteckningar.txt", oldNotes());
        QString opened = real;
        if (where == "link") {
            opened = f.path("genväg.txt");
            QVERIFY(QFile::link(real, opened));
        }
        f.form->LoadTextFile(opened);
        f.dialogs.shown.clear(); // the linked recording is missing
        QTest::keyClicks(f.form->Memo1, "ny ");
        {
            std::unique_ptr<InjectedWriteFault> injected;
            if (where == "nonew")
                injected = std::make_unique<InjectedWriteFault>(WriteStep::CreateTemporary, EACCES);
            f.form->Save1Click();
        }
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(!f.form->FModified);
        QCOMPARE(f.bytesOf("mål/anteckningar.txt"), "ny " + oldNotes());
        if (where == "link")
            QVERIFY(QFileInfo(opened).isSymLink());
        QCOMPARE(QDir(f.path("mål")).entryList(QDir::Files | QDir::Hidden), QStringList{"anteckningar.txt"});
    }

    // A person's files beside the notes, named like a save's files, stay
    // through opening, saving, failed saves and the tidying after a killed
    // save; the killed save's own temporary file goes at the next save, and
    // at the next opening.
    void filesBesideTheNotesStay()
    {
        const QList<testsupport::LookAlike> files = testsupport::lookAlikesOf("anteckningar.txt", "quorana");
        QuoranaFixture f;
        testsupport::putLookAlikes(f.dir.path(), files);
        const QString notes = f.put("anteckningar.txt", oldNotes());
        const QStringList before = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
        const auto killedSaveLeftItsFile = [&] {
            QTest::keyClicks(f.form->Memo1, "x");
            return testsupport::killedAt(WriteStep::Rename, [&] { f.form->Save1Click(); })
                   && QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size() == before.size() + 1;
        };

        f.form->LoadTextFile(notes);
        QCOMPARE(testsupport::lookAlikesLost(f.dir.path(), files), QStringList());
        QTest::keyClicks(f.form->Memo1, "ny ");
        f.form->Save1Click();
        QCOMPARE(testsupport::lookAlikesLost(f.dir.path(), files), QStringList());
        {
            InjectedWriteFault full(WriteStep::Write, ENOSPC);
            QTest::keyClicks(f.form->Memo1, "mer ");
            f.dialogs.shown.clear();
            f.form->Save1Click();
        }
        QCOMPARE(f.dialogs.texts().last(), messageFor(notes));
        QCOMPARE(testsupport::lookAlikesLost(f.dir.path(), files), QStringList());

        QVERIFY(killedSaveLeftItsFile());
        f.form->Save1Click();
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(killedSaveLeftItsFile());
        f.form->LoadTextFile(notes);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(testsupport::lookAlikesLost(f.dir.path(), files), QStringList());
    }

    // Killed at every step of both ways the notes are written, opening them
    // again finds the old text or the whole new one, never a torn file, and
    // nothing of the save left beside it; where a killed in-place write tore
    // the file, the old text is put back and a box says so.
    void aKilledSaveIsMendedAtTheNextOpening_data() { testsupport::addEveryWriteStep(); }

    void aKilledSaveIsMendedAtTheNextOpening()
    {
        QFETCH(QString, path);
        QFETCH(WriteStep, step);
        QFETCH(int, letThrough);
        QByteArray old; // larger than a write chunk
        while (old.size() < 100 * 1024)
            old += oldNotes();
        QuoranaFixture f;
        const QString notes = f.put("anteckningar.txt", old);
        QTemporaryDir elsewhere;
        if (path == "in place")
            QVERIFY(::link(QFile::encodeName(notes).constData(),
                           QFile::encodeName(elsewhere.filePath("anteckningar.txt")).constData())
                    == 0);
        f.form->LoadTextFile(notes);
        QTest::keyClicks(f.form->Memo1, "ny ");
        const QByteArray whole = "ny " + old;
        f.dialogs.shown.clear();

        QVERIFY(testsupport::killedAt(step, [&] { f.form->Save1Click(); }, letThrough));
        const bool torn = f.bytesOf("anteckningar.txt") != old && f.bytesOf("anteckningar.txt") != whole;
        f.form->LoadTextFile(notes);

        const QByteArray after = f.bytesOf("anteckningar.txt");
        QVERIFY(after == old || after == whole);
        QCOMPARE(torn, path == "in place" && step == WriteStep::WriteInPlace && letThrough == 1);
        QStringList boxes = f.dialogs.texts();
        boxes.removeAll("Ljudfil \"lektion.wav\" hittas ej!");
        if (torn) {
            QCOMPARE(after, old);
            QCOMPARE(boxes, QStringList{"Sparningen av \"" + notes + "\" avbröts innan den var klar. Texten "
                                        "från före sparningen är återställd."});
        } else {
            QCOMPARE(boxes, QStringList());
        }
        QCOMPARE(f.form->Memo1->text().toLatin1(), QByteArray(after).replace("\r\n", "\n"));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anteckningar.txt"});
        if (path == "in place") {
            QFile link(elsewhere.filePath("anteckningar.txt"));
            QVERIFY(link.open(QIODevice::ReadOnly));
            QCOMPARE(link.readAll(), after);
        }
    }

    // Killed while saving, at each step up to the rename: the old file stays.
    void aKilledSaveLeavesTheOldFile_data() { testsupport::addKilledWriteSteps(); }

    void aKilledSaveLeavesTheOldFile()
    {
        QFETCH(WriteStep, step);
        QuoranaFixture f;
        f.form->LoadTextFile(f.put("anteckningar.txt", oldNotes()));
        QTest::keyClicks(f.form->Memo1, "ny ");
        QVERIFY(testsupport::killedAt(step, [&] { f.form->Save1Click(); }));
        QCOMPARE(f.bytesOf("anteckningar.txt"), oldNotes());
    }
};

QTEST_MAIN(SavingTest)
#include "saving_test.moc"
