// Prints what one movement tick costs at the top speed of 20, alone and with
// the painting and flushing of what it changed, and how much of the screen a
// tick asks to repaint; on a screen of scale 1 and one of scale 2.
//   zorvell_flytta_bench          both scales, each in its own process
//   zorvell_flytta_bench SCALE    one scale
#include "form1.h"
#include "game_state.h"

#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        // The scale is fixed when the application starts: one run for each.
        int failed = 0;
        for (const char* scale : {"1", "2"})
            failed |= std::system((std::string("\"") + argv[0] + "\" " + scale).c_str());
        return failed ? 1 : 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", argv[1]);
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    platform::RecordingDialogs dialogs; // answers the first-start questions
    TForm1 form;
    form.resize(1600, 1000);
    form.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    form.Teleport1->setChecked(true);
    form.teleportmeny(); // teleport off: nothing to cross on the long rows
    GameState::speed = 20;

    const int ticksPerLap = (form.clientWidth() - 80) / 20 - 1;
    const int laps = 400;
    std::uint64_t ticks = 0;
    std::uint64_t pixelsBefore = 0;
    qint64 nanoseconds = 0;
    std::uint64_t updated = 0;
    qint64 paintedNanoseconds = 0;
    std::uint64_t paintedTicks = 0;
    // Both heads back at their starting places on a cleared arena.
    const auto startLap = [&form] {
        form.refresh();
        GameState::redX = 30;
        GameState::redY = 100;
        GameState::redDir = 'h';
        GameState::greenX = form.clientWidth() - 30;
        GameState::greenY = 200;
        GameState::greenDir = 'v';
    };
    for (int lap = 0; lap < laps; ++lap) {
        startLap();
        GameState::running = true;
        pixelsBefore = form.surface().updatedPixels();
        QElapsedTimer clock;
        clock.start();
        for (int t = 0; t < ticksPerLap; ++t)
            form.flytta();
        nanoseconds += clock.nsecsElapsed();
        updated += form.surface().updatedPixels() - pixelsBefore;
        ticks += ticksPerLap;
        QCoreApplication::processEvents(); // let the screen take the updates, as the game would

        // The same lap again, each tick painted and flushed before the next,
        // as the event loop does between two ticks of the timer.
        startLap();
        QCoreApplication::processEvents();
        clock.restart();
        for (int t = 0; t < ticksPerLap; ++t) {
            form.flytta();
            QCoreApplication::processEvents();
        }
        paintedNanoseconds += clock.nsecsElapsed();
        paintedTicks += ticksPerLap;
    }
    if (!GameState::running) {
        std::fprintf(stderr, "a head crashed during the benchmark\n");
        return 1;
    }
    const double painted = paintedNanoseconds / 1000.0 / paintedTicks;
    std::printf("scale %s (device pixel ratio %.2f, arena shown at %.0f device pixels a pixel)\n", argv[1],
                form.devicePixelRatioF(), form.surface().deviceFactor());
    std::printf("flytta at speed 20: %.3f us per tick over %llu ticks\n", nanoseconds / 1000.0 / ticks,
                static_cast<unsigned long long>(ticks));
    std::printf("flytta with painting and flushing: %.3f us per tick, %.3f %% of a core at a 26 ms interval\n",
                painted, painted / 26000.0 * 100.0);
    std::printf("screen area updated per tick: %.1f pixels (of %d in the client area)\n",
                double(updated) / ticks, form.clientWidth() * form.clientHeight());
    return 0;
}
