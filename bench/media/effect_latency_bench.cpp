// How long a wave effect takes from play() to its first non-silent sample in
// the output buffer: while the output is open (as during a match), and as the
// first sound after a quiet spell, when the output has closed and opens again;
// the same for a recording started from a time (a stamp). Under
// platform/testing/support/with_sound_server.sh also how long until the
// server's sink took it: what is heard.
#include "monitor_clock.h"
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
#include <memory>
#include <vector>

using namespace platform;

namespace {
void printDelays(const char* what, std::vector<double> delays)
{
    std::sort(delays.begin(), delays.end());
    std::printf("%s, %zu plays: min %.2f ms, median %.2f ms, max %.2f ms\n", what, delays.size(), delays.front(),
                delays[delays.size() / 2], delays.back());
}

struct Delays {
    std::vector<double> mixed; // play() to the first loud sample in the output buffer
    std::vector<double> heard; // play() to the sink taking it, through a sound server

    void print(const char* what) const
    {
        printDelays(what, mixed);
        if (!heard.empty())
            printDelays("  heard (the server's sink took it)", heard);
    }
};

// Plays from `from` (ms); the milliseconds from play() until its first loud
// sample is in the output buffer, and until the sink took it.
void measure(MediaPlayer& player, int from, OutputTap& tap, MonitorClock* monitor, Delays& delays)
{
    tap.arm();
    player.setPosition(from);
    const Uint64 asked = SDL_GetPerformanceCounter();
    player.play();
    // The loop turns: an output opened again after a quiet spell is taken
    // into use on this thread.
    while (tap.firstLoud < 0) {
        QCoreApplication::processEvents();
        SDL_Delay(1);
    }
    // Signed: the output's thread may note the sound a moment before this
    // thread has read the clock after play() returned.
    delays.mixed.push_back((double(tap.firstLoudAt) - double(asked)) / (double(SDL_GetPerformanceFrequency()) / 1000.0));
    player.stop();
    if (monitor) {
        const double heard = monitor->msToSoundAfter(asked);
        if (heard >= 0)
            delays.heard.push_back(heard);
    }
}

// Asked at different points of the buffer cycle, the output kept open: no
// event loop runs to end a quiet spell.
Delays whileOpen(MediaPlayer& player, int from, OutputTap& tap, MonitorClock* monitor)
{
    Delays delays;
    for (int i = 0; i < 40; ++i) {
        measure(player, from, tap, monitor, delays);
        SDL_Delay(20 + i % 11);
    }
    return delays;
}

// The output closes after a quiet spell of a quarter second; the event loop
// ends it.
Delays afterAQuietSpell(MediaPlayer& player, int from, OutputTap& tap, MonitorClock* monitor)
{
    Delays delays;
    for (int i = 0; i < 8; ++i) {
        QEventLoop quiet;
        QTimer::singleShot(600 + 13 * i, &quiet, &QEventLoop::quit);
        quiet.exec();
        measure(player, from, tap, monitor, delays);
    }
    return delays;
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

    std::unique_ptr<MonitorClock> monitor;
    if (MonitorClock::available()) {
        monitor = std::make_unique<MonitorClock>();
        monitor->settle();
    }
    OutputTap tap;
    tap.install();
    const Delays open = whileOpen(player, 0, tap, monitor.get());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::printf("audio driver: %s, %d Hz\n", SDL_GetCurrentAudioDriver(), frequency);
    open.print("effect asked -> first sound in the output buffer, output open");
    afterAQuietSpell(player, 0, tap, monitor.get())
        .print("first effect after a quiet spell (output closed, opened again)");

    // A stamp: a recording started from a time, where its tone begins.
    const QString recording = dir.filePath("stamp.wav");
    writeTone(recording, SignalKind::Wav, 3.0, [](double t) { return t < 1.0; });
    MediaPlayer listener;
    listener.setFileName(recording);
    listener.open();
    whileOpen(listener, 1000, tap, monitor.get()).print("recording started from a time, output open");
    afterAQuietSpell(listener, 1000, tap, monitor.get())
        .print("recording started from a time after a quiet spell (output closed, opened again)");
    return 0;
}
