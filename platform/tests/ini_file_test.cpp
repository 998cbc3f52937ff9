#include "platform/error.h"
#include "platform/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class IniFileTest : public QObject {
    Q_OBJECT

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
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
        QCOMPARE(read(path), QByteArray("; note\r\n[Options]\r\nSOUND=1\r\nLevel=4\r\n\r\n[Other]\r\nx=1\r\n"
                                        "[Position]\r\nx0=-20\r\n"));
        QCOMPARE(ini.readInteger("position", "X0", 0), -20);
    }

    void aRefusedWriteRaisesAndLeavesTheFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/T.INI"); // its folder does not exist
        IniFile ini(path);
        try {
            ini.writeInteger("Options", "Level", 3);
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QString("Unable to write to %1").arg(path));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(IniFileTest)
#include "ini_file_test.moc"
