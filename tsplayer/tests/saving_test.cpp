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
