/*
 * Starts the form from a given settings text and checks both directions: how stored keys become
 * the window's place, checked menu items and the speed, and what the file holds after a save.
 * Apart from the test of the path alone, each test builds a ZorvellFixture, reads the outcome from
 * `f.form`, the static `GameState` or the recorded boxes, and saves through `close()` or a direct
 * `skrivinifil()`. Expected texts include the CRLF line ends and the order of keys, so a change to
 * the writer's order shows up here.
 */
#include "zorvell_fixture.h"

#include <QDateTime>

using namespace platform;

// Qt Test runs the private slots as tests; a slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void aFirstStartUsesTheDefaultsAndWritesTheFullFileAtExit()
    {
        // `kAsSaved` is passed in the tests that compare the window's size; the others leave the
        // fixture's default.
        ZorvellFixture f(QByteArray(), ZorvellFixture::kAsSaved);
        QVERIFY(f.dialogs.texts().contains("Innan Du börjar, Välj: '&Hjälp' och '&Om' !"));
        // It names the menu entries with their underlined letters; every
        // other box shows its "&" as it is.
        for (const auto& shown : f.dialogs.shown)
            QCOMPARE(shown.accessLetters, shown.text.startsWith("Innan Du börjar"));
        // The flag stays true for the whole first session; the `Firsttime=0` that ends it reaches
        // the file only with the save at `close()`.
        QVERIFY(GameState::firstTime);
        QCOMPARE(f.form->pos(), QPoint(50, 50));
        QCOMPARE(f.form->outerSize(), QSize(604, 400)); // the stored 250 is raised
        QCOMPARE(int(GameState::speed), 3);
        QVERIFY(f.form->Amatr1->checked());
        // The caption shows the custom speed, 5, although the speed in force is 3; they are stored
        // apart, as `uLevel` and `Level`.
        QCOMPARE(f.form->User1->caption(), QString("&Egen...  ( - 5 - )"));
        for (auto* option : {f.form->SoundOn1, f.form->MenuPopOn1, f.form->Stuff1, f.form->Teleport1, f.form->Asfalt1})
            QVERIFY(option->checked());
        QVERIFY(GameState::popSounds);
        QVERIFY(f.form->slide->visible());
        QVERIFY(f.form->Timer2.enabled());
        QCOMPARE(f.form->Timer1.interval(), 26); // the test screen is 1280 wide

        QVERIFY(f.form->close());
        // Music is not among the options checked above, so either state passes as long as the file
        // agrees with the menu item.
        const QString music = f.form->MusicOn1->checked() ? "1" : "0";
        QCOMPARE(fileText(f.iniPath()),
                 QString("[Options]\r\nSound=1\r\nMusic=%1\r\nMenuPop=1\r\nLevel=3\r\nuLevel=5\r\nTeleport=1\r\n"
                         "Stuff=1\r\nAsphalt=1\r\nUserSpeed=0\r\n[Settings]\r\nFirsttime=0\r\n"
                         "[Position]\r\nx0=50\r\ny0=50\r\nx1=604\r\ny1=400\r\n").arg(music));
    }

    // `options` is the body of the options section, and `checkedSpeed` names the one speed item
    // expected to be checked, empty for none.
    void valuesAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("checkedSpeed");
        QTest::newRow("Sound=yes is on") << QByteArray("Sound=yes") << true << 3 << "Amatr1";
        QTest::newRow("Sound=2 is on") << QByteArray("Sound=2") << true << 3 << "Amatr1";
        // The lower-case key here and `LEVEL` below show that key names match in any case.
        QTest::newRow("Sound=0 is off") << QByteArray("sound=0") << false << 3 << "Amatr1";
        QTest::newRow("Level=0x04") << QByteArray("Level=0x04") << true << 4 << "Pro1";
        QTest::newRow("Level=$4") << QByteArray("LEVEL=$4") << true << 4 << "Pro1";
        // 260 is 256 + 4, so the low eight bits leave 4.
        QTest::newRow("Level=260 keeps 8 bits") << QByteArray("Level=260") << true << 4 << "Pro1";
        // The out-of-range 9 is kept as the speed, but none of the four items stands for it.
        QTest::newRow("Level=9 checks nothing") << QByteArray("Level=9") << true << 9 << "";
        // Text that is no number gives the same speed as a missing key, 3.
        QTest::newRow("Level=snail is 3") << QByteArray("Level=snail") << true << 3 << "Amatr1";
        QTest::newRow("custom speed in force") << QByteArray("UserSpeed=1\r\nLevel=7\r\nuLevel=7") << true << 7 << "User1";
    }

    void valuesAreReadLeniently()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, sound);
        QFETCH(int, speed);
        QFETCH(QString, checkedSpeed);
        ZorvellFixture f("[options]\r\n" + options + "\r\n[Settings]\r\nFirsttime=0\r\n");
        QCOMPARE(f.form->SoundOn1->checked(), sound);
        QCOMPARE(int(GameState::speed), speed);
        const QList<std::pair<QString, MenuItem*>> items{
            {"Rookie1", f.form->Rookie1}, {"Amatr1", f.form->Amatr1}, {"Pro1", f.form->Pro1}, {"User1", f.form->User1}};
        // Checking all four items also catches a second one left checked.
        for (const auto& [name, item] : items)
            QCOMPARE(item->checked(), name == checkedSpeed);
        if (checkedSpeed == "User1")
            QCOMPARE(f.form->User1->caption(), QString("&Egen...  ( - 7 - )"));

        f.form->skrivinifil();
        const QString text = fileText(f.iniPath());
        // The comparison is case-sensitive, so the row that read `sound=0` must come back as
        // `Sound=0`; `yes` and `2` must both come back as `1`.
        QVERIFY(text.contains(sound ? "Sound=1\r\n" : "Sound=0\r\n"));
        QVERIFY(!text.contains("yes"));
    }

    void anExistingFileIsUpdatedInPlace()
    {
        ZorvellFixture f("; kept comment\r\n[Position]\r\nx1=100\r\nextra=keep\r\n[Mine]\r\nkey=value\r\n"
                         "[Settings]\r\nFirsttime=0\r\n",
                         ZorvellFixture::kAsSaved);
        QCOMPARE(f.form->outerSize().width(), 604);
        f.form->skrivinifil();
        const QString text = fileText(f.iniPath());
        // `x1` changes where it stands, from 100 to the raised 604, while the missing `x0` goes
        // after the section's last line, `extra=keep`.
        QVERIFY(text.startsWith("; kept comment\r\n[Position]\r\nx1=604\r\nextra=keep\r\nx0="));
        QVERIFY(text.contains("[Mine]\r\nkey=value\r\n"));
        QVERIFY(text.contains("[Settings]\r\nFirsttime=0\r\n"));
        QVERIFY(text.contains("[Options]\r\nSound=1\r\n"));
    }

    void theFileIsWrittenWhereNoConfigurationFolderExistsYet()
    {
        ZorvellFixture f;
        // Neither `fresh` nor `config` exists, so the save has to create both levels.
        const QString folder = f.config.filePath("fresh/config");
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
        f.dialogs.shown.clear();
        QVERIFY(f.form->close());
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(fileText(folder + "/ZORVELL.INI").contains("[Settings]\r\nFirsttime=0\r\n"));
    }

    void theFileIsTheSameWhateverTheWorkingDirectory_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << QByteArray("/srv/cfg") << "/srv/cfg/ZORVELL.INI";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config/ZORVELL.INI";
        // A relative folder would depend on the working directory, so the path under the home
        // folder is expected instead.
        QTest::newRow("relative is not used") << QByteArray("cfg") << QDir::homePath() + "/.config/ZORVELL.INI";
    }

    void theFileIsTheSameWhateverTheWorkingDirectory()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configHome);
        const QString path = TForm1::settingsPath();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the row's value to later tests.
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(path, expected);
    }

    // A damaged place or size opens a window the user can see and grab, and
    // that is what the next start finds.
    void aPlaceOrSizeNoScreenCanShowIsKeptOnTheScreens_data()
    {
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<QRect>("expected");
        // The window moves only as far as needed: x rises to 0, and y falls to 1024 - 480 = 544.
        QTest::newRow("wholly off every screen")
            << QByteArray("x0=-5000\r\ny0=99999\r\nx1=640\r\ny1=480") << QRect(0, 544, 640, 480);
        // Once the size is cut to the first screen's 1280 x 1024, only 0, 0 shows the whole
        // window.
        QTest::newRow("larger than the screen") << QByteArray("x0=50\r\ny0=50\r\nx1=100000\r\ny1=100000")
                                                << QRect(0, 0, 1280, 1024);
        // Spanning x 1500 to 2140 and y 100 to 580, the window fits the second screen and must not
        // be pulled back to the first.
        QTest::newRow("on the second screen") << QByteArray("x0=1500\r\ny0=100\r\nx1=640\r\ny1=480")
                                              << QRect(1500, 100, 640, 480);
    }

    void aPlaceOrSizeNoScreenCanShowIsKeptOnTheScreens()
    {
        QFETCH(QByteArray, position);
        QFETCH(QRect, expected);
        ZorvellFixture f("[Position]\r\n" + position + "\r\n[Settings]\r\nFirsttime=0\r\n", ZorvellFixture::kAsSaved, {},
                         [](ZorvellFixture&) {
                             // The two screens are set from the fixture's callback because the
                             // place is compared right after construction; setting them later
                             // would miss the start.
                             services().screenAreas = [] {
                                 return QList<QRect>{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
                             };
                         });
        QCOMPARE(QRect(f.form->pos(), f.form->outerSize()), expected);
        QVERIFY(f.form->close());
        // The corrected numbers, not the damaged ones, must be stored, with the four keys together
        // in this order.
        const QString text = fileText(f.iniPath());
        QVERIFY2(text.contains(QString("x0=%1\r\ny0=%2\r\nx1=%3\r\ny1=%4\r\n")
                                   .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())),
                 qPrintable(text));
    }

    // A file from an editor that marks UTF-8 or ends lines with CR alone
    // keeps one [Options] section after a save.
    void anEditorsFileKeepsItsFirstSection()
    {
        ZorvellFixture f("\xEF\xBB\xBF[Options]\rSound=0\rLevel=4\r[Settings]\rFirsttime=0\r");
        QVERIFY(!f.form->SoundOn1->checked());
        QVERIFY(f.form->Pro1->checked());
        QVERIFY(f.form->close());
        const QString text = fileText(f.iniPath());
        // Were the leading mark taken as part of the section's name, or a lone CR not seen as a
        // line end, the save would add a second [Options].
        QCOMPARE(text.count("[Options]", Qt::CaseInsensitive), 1);
        // The mark's three bytes stay in front and the values stay, while the lone CRs become
        // CRLF.
        QVERIFY2(text.startsWith(QLatin1String("\xEF\xBB\xBF[Options]\r\nSound=0\r\nLevel=4\r\n")), qPrintable(text));
    }

    void aRefusedWriteIsShownAndTheWindowStillCloses()
    {
        ZorvellFixture f;
        // A folder where the file should be: the write cannot succeed.
        QFile::remove(f.iniPath());
        // Unlike a permission bit, a folder in the file's place also stops a process running as
        // root.
        QDir().mkpath(f.iniPath());
        f.dialogs.shown.clear();
        QVERIFY(f.form->close());
        // One box for the whole save, not one for each key.
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(f.dialogs.shown[0].text, QString("Unable to write to %1.").arg(f.iniPath()));
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
