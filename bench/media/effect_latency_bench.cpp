// How long a wave effect takes from play() to its first non-silent sample in
// the output buffer: while the output is open (as during a match), and as the
// first sound after a quiet spell, when the output has closed and opens again.
#include "output_tap.h"
#include "platform/media_player.h"
#include "test_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {
void printDelays(const char* what, std::vector<double> delays)
{
    std::sort(delays.begin(), delays.end());
    std::printf("%s, %zu plays: min %.2f ms, median %.2f ms, max %.2f ms\n", what, delays.size(), delays.front(),
                delays[delays.size() / 2], delays.back());
}

// Plays the effect from its start; the milliseconds from play() until its
// first loud sample is in the output buffer.
double msToFirstSound(MediaPlayer& player, OutputTap& tap)
{
    tap.arm();
    player.rewind();
    const Uint64 asked = SDL_GetPerformanceCounter();
    player.play();
    while (tap.firstLoud < 0)
        SDL_Delay(1);
    const double ms = double(tap.firstLoudAt - asked) / (double(SDL_GetPerformanceFrequency()) / 1000.0);
    player.stop();
    return ms;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath("effect.wav");
    writeSignal(file, SignalKind::Wav, 0.2);

    MediaPlayer player;
    player.setDeviceType(DeviceType::WaveAudio);
    player.setFileName(file);
    QElapsedTimer cold;
    cold.start();
    player.open(); // opens the audio output too
    std::printf("first open, audio output included: %.1f ms\n", cold.nsecsElapsed() / 1e6);

    OutputTap tap;
    tap.install();
    std::vector<double> delays;
    for (int i = 0; i < 40; ++i) {
        delays.push_back(msToFirstSound(player, tap));
        SDL_Delay(7 + i % 11); // ask at different points of the buffer cycle
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::printf("audio driver: %s, %d Hz\n", SDL_GetCurrentAudioDriver(), frequency);
    printDelays("effect asked -> first sound in the output buffer, output open", delays);

    // The output closes after a quiet spell of a quarter second; the event
    // loop ends it.
    delays.clear();
    for (int i = 0; i < 8; ++i) {
        QEventLoop quiet;
        QTimer::singleShot(600 + 13 * i, &quiet, &QEventLoop::quit);
        quiet.exec();
        delays.push_back(msToFirstSound(player, tap));
    }
    printDelays("first effect after a quiet spell (output closed, opened again)", delays);
    return 0;
}
