// A notes file handed over by the desktop as a bare path.
#include "desktop_arguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each case hands a list to fromDesktop and compares the whole result, so the order and the
// untouched arguments count as much as a rewritten one. The directory belongs to the test object,
// so files made while a data table is built still exist when its rows run.
class DesktopArgumentsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Gives the full path of a notes file, written on the first request; a later call with the
    // same name leaves the content alone.
    QString notes(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("LJUDFIL=lektion.wav\r\n");
        return path;
    }

private slots:
    void aHandedOverFileOpensAndSwitchesStay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString lesson = notes("lektion 1.txt");
        QTest::newRow("none: the menu") << QStringList() << QStringList();
        QTest::newRow("a file from the file manager") << QStringList{lesson} << QStringList{"/F=" + lesson};
        QTest::newRow("switches as typed") << QStringList{"/f=" + lesson, "/P=01:30"}
                                           << QStringList{"/f=" + lesson, "/P=01:30"};
        QTest::newRow("a position after a handed-over file") << QStringList{lesson, "/P=01:30"}
                                                             << QStringList{"/F=" + lesson, "/P=01:30"};
        // The directory exists but is no file, and saknas.txt is never created; both come back
        // unchanged.
        QTest::newRow("not a file: left to the program to ignore")
            << QStringList{"x/F=a.txt", "-F=a.txt", dir.path(), dir.filePath("saknas.txt")}
            << QStringList{"x/F=a.txt", "-F=a.txt", dir.path(), dir.filePath("saknas.txt")};
    }

    void aHandedOverFileOpensAndSwitchesStay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(fromDesktop(arguments), expected);
    }

    void aRelativeNameIsNotTakenForAFile()
    {
        // The desktop always hands full paths; a bare word on a typed
        // command line keeps its meaning, even when such a file lies here.
        const QString name = QFileInfo(notes("anteckningar.txt")).fileName();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QStringList got = fromDesktop({name});
        // Set back before the comparison, since a failing QCOMPARE returns at once.
        QDir::setCurrent(previous);
        QCOMPARE(got, QStringList{name});
    }
};

// No widgets are involved, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(DesktopArgumentsTest)
#include "desktop_arguments_test.moc"
