// Prints what the computer's decision costs per movement tick at each level,
// at speed 20 in a game window of 1000 x 700 with bubbles and the teleport
// zone, in matches against a red that the hard computer steers: the mean,
// the slowest tenth of a percent and the slowest tick, besides the movement
// tick itself.
//   zorvell_computer_bench [ticks per level=20000] [speed=20]
#include "form1.h"
#include "game_state.h"

#include "platform/recording_dialogs.h"
#include "platform/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The key red's player would press for a direction.
QChar redKey(char direction)
{
    switch (direction) {
    case 'v': return QChar('S');
    case 'h': return QChar('F');
    case 'u': return QChar('E');
    default: return QChar('D');
    }
}

int arrowKey(char direction)
{
    switch (direction) {
    case 'v': return 37;
    case 'u': return 38;
    case 'h': return 39;
    default: return 40;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ticksPerLevel = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int speed = argc > 2 ? std::atoi(argv[2]) : 20;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        QFile ini(config.filePath(QStringLiteral("ZORVELL.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Options]\r\nSound=0\r\nMusic=0\r\nMenuPop=0\r\nStuff=1\r\nTeleport=1\r\nAsphalt=0\r\n"
                  "[Settings]\r\nFirsttime=0\r\n");
    }
    platform::RecordingDialogs dialogs;
    // The same bubbles, starts and lapses in every run, so runs compare.
    std::mt19937 engine(20);
    platform::services().randomize = [] {};
    platform::services().random = [&engine](int n) {
        return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(engine) : 0;
    };
    platform::services().tickCount = [clock = std::uint32_t(0)]() mutable { return clock += 1000; };
    TForm1 form;
    form.resize(1000, 700);
    form.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    std::printf("speed %d, client area %d x %d, a movement tick every %d ms\n", speed, form.clientWidth(),
                form.clientHeight(), form.Timer1.interval());

    ComputerPlayer red;
    red.setLevel(ComputerPlayer::Hard);
    for (const auto level : {ComputerPlayer::Easy, ComputerPlayer::Medium, ComputerPlayer::Hard}) {
        std::vector<double> decisions;
        decisions.reserve(std::size_t(ticksPerLevel));
        double moving = 0;
        int matches = 0, greenWon = 0;
        form.chooseOpponent(level);
        while (int(decisions.size()) < ticksPerLevel) {
            form.Start1Click();
            form.Timer1.setEnabled(false); // ticked here, one after the other
            GameState::speed = std::int8_t(speed);
            red.newMatch();
            ++matches;
            while (GameState::running && int(decisions.size()) < ticksPerLevel) {
                ArenaSight seenByRed = form.computerSight();
                std::swap(seenByRed.own, seenByRed.rival);
                seenByRed.ownDirection = GameState::redDir;
                form.tangent(redKey(red.decide(seenByRed)));

                QElapsedTimer clock;
                clock.start();
                const char wanted = form.computer.decide(form.computerSight());
                decisions.push_back(clock.nsecsElapsed() / 1e3);
                // The tick moves the heads as the computer chose, without deciding again.
                form.computer.setLevel(ComputerPlayer::TwoPlayers);
                form.turnGreen(arrowKey(wanted));
                clock.restart();
                form.flytta();
                moving += clock.nsecsElapsed() / 1e3;
                form.computer.setLevel(level);
            }
            greenWon += !GameState::running && form.wingr->visible();
        }
        std::vector<double> sorted = decisions;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double us : decisions)
            sum += us;
        const double mean = sum / double(decisions.size());
        std::printf("%-6s %6.2f us per tick on average, %7.2f us at the slowest 0.1 %%, %7.2f us at most "
                    "(%zu ticks, %d matches, green won %d); the tick's own moving %.2f us\n",
                    level == ComputerPlayer::Easy ? "easy" : level == ComputerPlayer::Medium ? "medium" : "hard",
                    mean, sorted[sorted.size() * 999 / 1000], sorted.back(), decisions.size(), matches, greenWon,
                    moving / double(decisions.size()));
    }
    return 0;
}
