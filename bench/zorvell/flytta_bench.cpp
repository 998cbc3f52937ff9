// Prints what one movement tick costs at the top speed of 20, and how much
// of the screen a tick asks to repaint.
#include "form1.h"
#include "game_state.h"

#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    for (int lap = 0; lap < laps; ++lap) {
        form.refresh();
        GameState::redX = 30;
        GameState::redY = 100;
        GameState::redDir = 'h';
        GameState::greenX = form.clientWidth() - 30;
        GameState::greenY = 200;
        GameState::greenDir = 'v';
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
    }
    if (!GameState::running) {
        std::fprintf(stderr, "a head crashed during the benchmark\n");
        return 1;
    }
    std::printf("flytta at speed 20: %.3f us per tick over %llu ticks\n", nanoseconds / 1000.0 / ticks,
                static_cast<unsigned long long>(ticks));
    std::printf("screen area updated per tick: %.1f pixels (of %d in the client area)\n",
                double(updated) / ticks, form.clientWidth() * form.clientHeight());
    return 0;
}
