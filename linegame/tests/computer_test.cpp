// The computer that steers green: how long it lasts alone, how it does
// against simple reds, what it leaves to the keys, its menu and its setting.
#include "computer_play.h"

using namespace platform;
using namespace computer_play;

namespace {

const char* levelName(int level)
{
    return std::array{"two players", "easy", "medium", "hard"}.at(std::size_t(level));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

MenuItem* opponentEntry(TForm1& form, int level)
{
    return std::array{form.TwoPlayers1, form.ComputerEasy1, form.ComputerMedium1, form.ComputerHard1}.at(
        std::size_t(level));
}

} // namespace

class ComputerTest : public QObject {
    Q_OBJECT

private slots:
    void survivesAloneForThousandsOfTicks_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ticks");
        for (int level = 1; level <= 3; ++level) {
            // The three menu speeds, then custom ones, where a tick covers
            // more of the arena and fewer ticks fill it.
            for (int speed : {2, 3, 4})
                QTest::addRow("%s, speed %d", levelName(level), speed) << level << speed << 2000;
            QTest::addRow("%s, speed 1", levelName(level)) << level << 1 << 5000;
            QTest::addRow("%s, speed 9", levelName(level)) << level << 9 << 400;
            QTest::addRow("%s, speed 20", levelName(level)) << level << 20 << 150;
        }
    }

    // Red stands still on the teleport label, which keeps throwing it by
    // nothing: green has the arena to itself.
    void survivesAloneForThousandsOfTicks()
    {
        QFETCH(int, level);
        QFETCH(int, speed);
        QFETCH(int, ticks);
        for (std::uint32_t seed : {1u, 2u}) {
            ZorvellFixture f(emptyArena);
            seedRandom(seed);
            opponentEntry(*f.form, level)->click();
            f.form->Start1Click();
            GameState::speed = std::int8_t(speed);
            GameState::redX = f.form->slide->left() + 1;
            GameState::redY = f.form->slide->top() + 1;
            GameState::redDir = 0;
            Clock clock(f);
            int t = 0;
            for (; t < ticks && GameState::running; ++t)
                clock.tick();
            QVERIFY2(GameState::running, qPrintable(QString("seed %1: crashed at tick %2").arg(seed).arg(t)));
        }
    }

    void hardWinsNineOfTenAgainstACarelessRed_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("straight red, speed 3") << int(Red::Straight) << 3 << fullArena;
        QTest::newRow("wall-shy red, speed 3") << int(Red::WallShy) << 3 << fullArena;
        QTest::newRow("wall-shy red, empty arena") << int(Red::WallShy) << 3 << emptyArena;
        QTest::newRow("wall-shy red, speed 1") << int(Red::WallShy) << 1 << fullArena;
        QTest::newRow("straight red, speed 20") << int(Red::Straight) << 20 << fullArena;
        QTest::newRow("wall-shy red, speed 20") << int(Red::WallShy) << 20 << fullArena;
    }

    // With bubbles, tractors and the teleport zone, as the game starts.
    void hardWinsNineOfTenAgainstACarelessRed()
    {
        QFETCH(int, red);
        QFETCH(int, speed);
        QFETCH(QByteArray, ini);
        ZorvellFixture f(ini);
        seedRandom(7);
        f.form->ComputerHard1->click();
        GameState::speed = std::int8_t(speed);
        int wins = 0;
        for (int exchange = 0; exchange < 10; ++exchange)
            wins += greenWins(f, Red(red));
        QVERIFY2(wins >= 9, qPrintable(QString("%1 of 10").arg(wins)));
        QCOMPARE(int(GameState::greenScore), wins);
    }

    // A child beats it: a red that only keeps off the frame takes some exchanges.
    void easyLosesSomeToTheWallShyRed()
    {
        ZorvellFixture f(fullArena);
        seedRandom(7);
        f.form->ComputerEasy1->click();
        int losses = 0;
        for (int exchange = 0; exchange < 20; ++exchange)
            losses += !greenWins(f, Red::WallShy);
        QVERIFY2(losses >= 1, "easy won all 20");
        QCOMPARE(int(GameState::redScore), losses);
    }

    void theArrowKeysDoNothingWhileTheComputerSteers()
    {
        ZorvellFixture f(emptyArena);
        f.form->ComputerMedium1->click();
        GameState::redDir = 'h';
        GameState::greenDir = 'v';
        f.form->surface().setFocus();
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(&f.form->surface(), key);
        f.form->tangent2(38);
        QCOMPARE(GameState::greenDir, 'v');
        // Red's keys and the pause are the player's as ever.
        QTest::keyClick(&f.form->surface(), Qt::Key_E);
        QCOMPARE(GameState::redDir, 'u');
        f.form->Start1Click();
        QTest::keyClick(&f.form->surface(), Qt::Key_P);
        QVERIFY(GameState::paused);
        QTest::keyClick(&f.form->surface(), Qt::Key_P);
        QVERIFY(GameState::running);

        // Two players again: the arrows steer green.
        f.form->menyclick(); // the match stops, as opening the menu does
        f.form->TwoPlayers1->click();
        GameState::greenDir = 'v';
        QTest::keyClick(&f.form->surface(), Qt::Key_Up);
        QCOMPARE(GameState::greenDir, 'u');
    }

    // Where the computer would turn away, the second player's green goes
    // where its keys said: into the frame.
    void withTwoPlayersGreenIsLeftToItsKeys_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("greenCrashes");
        for (int level = 0; level <= 3; ++level)
            QTest::addRow("%s", levelName(level)) << level << (level == 0);
    }

    void withTwoPlayersGreenIsLeftToItsKeys()
    {
        QFETCH(int, level);
        QFETCH(bool, greenCrashes);
        ZorvellFixture f(emptyArena);
        seedRandom(3);
        opponentEntry(*f.form, level)->click();
        const QRect frame = f.form->Shape1->bounds();
        f.place(200, 200, 'n', frame.right() - 8, 300, 'h', 3);
        for (int t = 0; t < 5 && GameState::running; ++t)
            f.form->flytta();
        QCOMPARE(!GameState::running, greenCrashes);
        QCOMPARE(int(GameState::redScore), greenCrashes ? 1 : 0);
    }

    // A separator and four entries below "T&raktor", one of them ticked, with
    // access letters no other entry of the menu bar has.
    void theValMenuChoosesWhoSteersGreen()
    {
        ZorvellFixture f;
        TForm1& form = *f.form;
        const auto& entries = form.Options2->items();
        QCOMPARE(int(entries.size()), 8);
        QCOMPARE(entries[2].get(), form.Asfalt1);
        QVERIFY(entries[3]->isSeparator());
        const QStringList captions{"Två spelare &utan dator", "Mot datorn: l&ätt", "Mot datorn: la&gom",
                                   "Mot datorn: sv&år"};
        for (int level = 0; level <= 3; ++level) {
            QCOMPARE(entries[std::size_t(4 + level)].get(), opponentEntry(form, level));
            QCOMPARE(opponentEntry(form, level)->caption(), captions[level]);
        }
        QSet<QChar> letters;
        int lettered = 0;
        const std::function<void(const MenuItem&)> collect = [&](const MenuItem& item) {
            const int amp = item.caption().indexOf('&');
            if (amp >= 0 && amp + 1 < item.caption().size()) {
                letters << item.caption().at(amp + 1).toLower();
                ++lettered;
            }
            for (const auto& sub : item.items())
                collect(*sub);
        };
        // Letters need only differ within one menu, and among the top entries.
        QSet<QChar> top;
        for (const auto& menu : form.MainMenu1.items()) {
            top << menu->caption().at(menu->caption().indexOf('&') + 1).toLower();
            letters.clear();
            lettered = 0;
            for (const auto& sub : menu->items())
                collect(*sub);
            QCOMPARE(letters.size(), lettered);
        }
        for (int level = 0; level <= 3; ++level) {
            const QString caption = opponentEntry(form, level)->caption();
            QVERIFY(!top.contains(caption.at(caption.indexOf('&') + 1).toLower()));
        }

        QVERIFY(form.TwoPlayers1->checked()); // nothing chosen yet
        for (int level : {3, 1, 2, 0}) {
            opponentEntry(form, level)->click();
            for (int other = 0; other <= 3; ++other)
                QCOMPARE(opponentEntry(form, other)->checked(), other == level);
            QCOMPARE(int(form.computer.level()), level);
        }
    }

    void theSettingKeepsTheChoice_data()
    {
        QTest::addColumn<QByteArray>("computer"); // the line in [Options], if any
        QTest::addColumn<int>("level");            // what it reads as
        QTest::addColumn<int>("choose");           // chosen before closing, -1 for nothing
        QTest::addColumn<QByteArray>("written");   // the line after closing, if any
        QTest::newRow("no key, nothing chosen") << QByteArray() << 0 << -1 << QByteArray();
        QTest::newRow("no key, hard chosen") << QByteArray() << 0 << 3 << QByteArray("Computer=3");
        QTest::newRow("no key, easy and back") << QByteArray() << 0 << 0 << QByteArray();
        QTest::newRow("easy") << QByteArray("Computer=1") << 1 << -1 << QByteArray("Computer=1");
        // The key is written as the game names it, as every other key is.
        QTest::newRow("medium") << QByteArray("computer=2") << 2 << -1 << QByteArray("Computer=2");
        QTest::newRow("hard to two players") << QByteArray("Computer=3") << 3 << 0 << QByteArray("Computer=0");
        QTest::newRow("zero") << QByteArray("Computer=0") << 0 << 2 << QByteArray("Computer=2");
        QTest::newRow("unknown level") << QByteArray("Computer=7") << 0 << -1 << QByteArray("Computer=0");
        QTest::newRow("not a number") << QByteArray("Computer=svår") << 0 << -1 << QByteArray("Computer=0");
    }

    // A file as the game writes it: the key comes after the other options,
    // and a file without it comes back byte for byte.
    void theSettingKeepsTheChoice()
    {
        QFETCH(QByteArray, computer);
        QFETCH(int, level);
        QFETCH(int, choose);
        QFETCH(QByteArray, written);
        const auto file = [](const QByteArray& line) {
            return "[Options]\r\nSound=1\r\nMusic=0\r\nMenuPop=1\r\nLevel=3\r\nuLevel=5\r\nTeleport=1\r\n"
                   "Stuff=1\r\nAsphalt=1\r\nUserSpeed=0\r\n" +
                   (line.isEmpty() ? QByteArray() : line + "\r\n") +
                   "[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=50\r\ny0=50\r\nx1=640\r\ny1=480\r\n";
        };
        ZorvellFixture f(file(computer), ZorvellFixture::kAsSaved);
        QCOMPARE(int(f.form->computer.level()), level);
        for (int other = 0; other <= 3; ++other)
            QCOMPARE(opponentEntry(*f.form, other)->checked(), other == level);
        if (choose == 0 && computer.isEmpty())
            f.form->ComputerEasy1->click(); // and back below
        if (choose >= 0)
            opponentEntry(*f.form, choose)->click();
        QVERIFY(f.form->close());
        QCOMPARE(fileBytes(f.iniPath()), file(written));
    }
};

QTEST_MAIN(ComputerTest)
#include "computer_test.moc"
