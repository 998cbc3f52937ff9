#include "platform/error.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;

class IniFileTest : public QObject {
    Q_OBJECT

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void integersAreReadAsTheyWereWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -99 stands for "not a number"
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("signs") << "-7" << -7;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("0x hex") << "0x04" << 4;
        QTest::newRow("0X hex") << "0X10" << 16;
        QTest::newRow("bare 0x is no number") << "0x" << -99;
        QTest::newRow("full 32-bit hex pattern") << "$FFFFFFFF" << -1;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("beyond 32 bits") << "2147483648" << -99;
        QTest::newRow("word") << "yes" << -99;
        QTest::newRow("trailing junk") << "12a" << -99;
        QTest::newRow("empty") << "" << -99;
    }

    void integersAreReadAsTheyWereWritten()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(IniFile::parseInteger(text).value_or(-99), value);
    }

    void sectionsAndKeysMatchWithoutCaseAndOtherLinesStay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("; note\r\n[Options]\r\nSound = 0\r\n\r\n[Other]\r\nx=1\r\n");
        f.close();

        IniFile ini(path);
        QCOMPARE(ini.readBool("OPTIONS", "sound", true), false);
        QCOMPARE(ini.readInteger("options", "missing", 5), 5);
        QCOMPARE(ini.readString("nowhere", "x", "d"), QString("d"));

        ini.writeBool("OPTIONS", "SOUND", true);   // replaced where it stands
        ini.writeInteger("Options", "Level", 4);   // appended to its section
        ini.writeInteger("Position", "x0", -20);   // a new section at the end
        ini.save();
        QCOMPARE(read(path), QByteArray("; note\r\n[Options]\r\nSOUND=1\r\nLevel=4\r\n\r\n[Other]\r\nx=1\r\n"
                                        "[Position]\r\nx0=-20\r\n"));
        QCOMPARE(ini.readInteger("position", "X0", 0), -20);
    }

    // However an editor ended the lines or marked the encoding, the first
    // section is found; a write changes its key in place and keeps the rest.
    void theFirstSectionIsFoundWhateverTheEditor_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("CR LF") << QByteArray("[Options]\r\nLevel=4\r\n[Other]\r\nx=1\r\n")
                               << QByteArray("[Options]\r\nLevel=5\r\n[Other]\r\nx=1\r\n");
        QTest::newRow("LF") << QByteArray("[Options]\nLevel=4\n[Other]\nx=1\n")
                            << QByteArray("[Options]\r\nLevel=5\r\n[Other]\r\nx=1\r\n");
        QTest::newRow("CR alone") << QByteArray("[Options]\rLevel=4\r[Other]\rx=1\r")
                                  << QByteArray("[Options]\r\nLevel=5\r\n[Other]\r\nx=1\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Options]\r\nLevel=4\r\n[Other]\r\nx=1\r\n")
                                         << QByteArray("\xEF\xBB\xBF[Options]\r\nLevel=5\r\n[Other]\r\nx=1\r\n");
        QTest::newRow("mark and CR alone") << QByteArray("\xEF\xBB\xBF[Options]\rLevel=4\r[Other]\rx=1")
                                           << QByteArray("\xEF\xBB\xBF[Options]\r\nLevel=5\r\n[Other]\r\nx=1\r\n");
    }

    void theFirstSectionIsFoundWhateverTheEditor()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        write(path, bytes);
        IniFile ini(path);
        QCOMPARE(ini.readInteger("Options", "Level", 3), 4);
        QCOMPARE(ini.readInteger("Other", "x", 0), 1);
        ini.writeInteger("Options", "Level", 5);
        ini.save();
        QCOMPARE(read(path), written);
    }

    // A FIFO, a folder or a device in the file's place is no settings file:
    // reading gives the defaults at once. Should a read wait on the FIFO, a
    // writer comes to it and feeds it other values, so the fault shows as a
    // wrong value rather than as a test that never ends.
    void somethingOtherThanAFileReadsAsMissing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a FIFO") << "link";
    }

    void somethingOtherThanAFileReadsAsMissing()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        const QByteArray native = QFile::encodeName(path);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else {
            const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
            QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
            QVERIFY(QFile::link(dir.filePath("pipe"), path));
        }

        // The reader may close the FIFO between the feeder's open and its
        // write: that write's SIGPIPE would end the whole test.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        std::atomic<bool> done{false};
        std::thread feeder([&] {
            for (int i = 0; i < 3000 && !done; ++i) {
                const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    const char text[] = "[Options]\nLevel=9\n";
                    [[maybe_unused]] const auto n = ::write(fd, text, sizeof text - 1);
                    ::close(fd);
                    return;
                }
                ::usleep(10000);
            }
        });
        IniFile ini(path);
        const int level = ini.readInteger("Options", "Level", 3);
        done = true;
        feeder.join();
        std::signal(SIGPIPE, previous);
        QCOMPARE(level, 3);
    }

    // One read per object: a 30 MB file used to be read again for each of the
    // fourteen keys. What the object read stays its view of the file.
    void theFileIsReadOncePerObject()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.INI");
        write(path, "[Options]\r\nLevel=4\r\nSound=0\r\n");
        IniFile ini(path);
        QCOMPARE(ini.readInteger("Options", "Level", 3), 4);
        write(path, "[Options]\r\nLevel=7\r\nSound=1\r\n");
        QCOMPARE(ini.readInteger("Options", "Level", 3), 4);
        QCOMPARE(ini.readBool("Options", "Sound", true), false);
        // A write goes from the same lines, so the keys written before it stay.
        ini.writeInteger("Options", "uLevel", 6);
        ini.writeInteger("Options", "Level", 5);
        ini.save();
        QCOMPARE(read(path), QByteArray("[Options]\r\nLevel=5\r\nSound=0\r\nuLevel=6\r\n"));
        QCOMPARE(IniFile(path).readInteger("Options", "uLevel", 0), 6);
    }

    void aRefusedWriteRaisesAndLeavesTheFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/T.INI"); // its folder does not exist
        IniFile ini(path);
        try {
            ini.writeInteger("Options", "Level", 3);
            ini.save();
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QString("Unable to write to %1").arg(path));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(IniFileTest)
#include "ini_file_test.moc"
