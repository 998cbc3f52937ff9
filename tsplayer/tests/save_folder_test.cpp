// Where "Spara som" starts when the program's folder (an installed demo
// lesson's) cannot be written: the documents folder, else home.
#include "save_folder.h"

#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::SmallDisk;

class SaveFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString readOnly; // the installed program's folder, with its lesson

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        qputenv("HOME", QFile::encodeName(path("hem")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("hem/.config"))); // no user-dirs.dirs
        QVERIFY(QDir().mkpath(path("hem/.config")));
        readOnly = path("usr-share-quorana");
        // A real read-only mount where this process may mount; else a folder
        // without write permission (which root would still write).
        if (SmallDisk::available()) {
            QVERIFY(SmallDisk::mount(readOnly, 64 * 1024));
            QFile lesson(readOnly + "/lektion.txt");
            QVERIFY(lesson.open(QIODevice::WriteOnly));
            lesson.close();
            QVERIFY(SmallDisk::makeReadOnly(readOnly));
        } else {
            QVERIFY(QDir().mkpath(readOnly));
            QFile lesson(readOnly + "/lektion.txt");
            QVERIFY(lesson.open(QIODevice::WriteOnly));
            lesson.close();
            QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (QFileInfo(readOnly).isWritable())
                QSKIP("this process writes every folder and may not mount a read-only one");
        }
    }

    void cleanupTestCase()
    {
        if (SmallDisk::available())
            SmallDisk::unmount(readOnly);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void aWritableProgramFolderStays()
    {
        QVERIFY(QDir().mkpath(path("kurs")));
        QCOMPARE(saveDialogFolder(path("kurs")), path("kurs"));
        QCOMPARE(saveDialogSuggestion(path("kurs/lektion.txt")), path("kurs/lektion.txt"));
        QCOMPARE(saveDialogSuggestion("noname.txt"), "noname.txt");
    }

    void aReadOnlyProgramFolderGivesDocumentsElseHome()
    {
        QDir(path("hem/Documents")).removeRecursively();
        QCOMPARE(saveDialogFolder(readOnly), path("hem"));
        QVERIFY(QDir().mkpath(path("hem/Documents")));
        QCOMPARE(saveDialogFolder(readOnly), path("hem/Documents"));
        // The desktop's own name for it, as its user-dirs file gives it.
        QVERIFY(QDir().mkpath(path("hem/Dokument")));
        QFile dirs(path("hem/.config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokument\"\n");
        dirs.close();
        QCOMPARE(saveDialogFolder(readOnly), path("hem/Dokument"));
        QFile::remove(dirs.fileName());
        // The lesson opened from there is offered under its own name, in the
        // folder the dialog starts in, not in the folder it cannot write.
        QCOMPARE(saveDialogSuggestion(readOnly + "/lektion.txt"), "lektion.txt");
    }
};

QTEST_GUILESS_MAIN(SaveFolderTest)
#include "save_folder_test.moc"
