// Zorvell through hundreds of matches on the real window and the real sound
// system (effects and music through the silent driver when there is no sound
// card): each match is started as F2 starts it, both players steer at random
// every few ticks, and the movement tick runs until a head crashes. Prints
// memory and descriptors as it goes. The clock is sped up so that the start's
// one-second wait does not set the pace (each read of it moves a second on);
// every other step is the game's own.
// Run: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy zorvell_long_run [matches=300] [every=25]
#include "form1.h"
#include "game_state.h"
#include "process_figures.h"

#include "platform/recording_dialogs.h"
#include "platform/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const long matches = argc > 1 ? std::atol(argv[1]) : 300;
    const long every = argc > 2 ? std::max(1L, std::atol(argv[2])) : 25;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        QFile ini(config.filePath(QStringLiteral("ZORVELL.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Settings]\r\nFirsttime=0\r\n");
    }
    QDir::setCurrent(QStringLiteral(ZORVELL_DATA_DIR)); // the generated sound files
    platform::RecordingDialogs dialogs;
    std::uint32_t ticks = 1000;
    platform::services().tickCount = [&ticks] { return ticks += 1000; };
    std::mt19937 dice(7);

    TForm1 form;
    form.resize(640, 480);
    form.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    std::printf("Zorvell, %ld matches on the real sound system\n", matches);
    LongRunLog log("matches", matches, every, clock);
    long movementTicks = 0;
    const char redKeys[] = {'S', 'F', 'E', 'D'};
    const int greenKeys[] = {platform::VirtualKey::Left, platform::VirtualKey::Right, platform::VirtualKey::Up, platform::VirtualKey::Down};
    for (long m = 1; m <= matches; ++m) {
        form.Start1Click();
        for (int t = 0; GameState::running && t < 20000; ++t) {
            if (dice() % 8 == 0)
                form.tangent(QChar(redKeys[dice() % 4]));
            if (dice() % 8 == 0)
                form.tangent2(greenKeys[dice() % 4]);
            form.flytta();
            ++movementTicks;
            if (t % 16 == 0)
                QCoreApplication::processEvents();
        }
        if (GameState::running)
            form.menyclick(); // a match that never ended is called off
        QCoreApplication::processEvents();
        if (m % every == 0 || m == matches)
            log.row(m);
    }
    log.printGrowth(matches);
    std::printf("%ld movement ticks, score red %d green %d\n", movementTicks, GameState::redScore,
                GameState::greenScore);
    for (const QString& text : dialogs.texts())
        std::printf("box: %s\n", qPrintable(text));
    return 0;
}
