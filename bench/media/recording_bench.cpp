// Long recordings: time to open and read the length, time from a seek and
// play to the first sample at the position, and how far the position reached
// lies from the one asked for, for WAV, constant- and variable-rate MP3; and
// an MP3 cut off at half and padded with zeros, opened and sought.
//   media_recording_bench [minutes=120]
#include "output_tap.h"
#include "peak_memory.h"
#include "platform/media_player.h"
#include "test_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace platform;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 120.0;
    const double seconds = minutes * 60;
    QTemporaryDir dir;
    OutputTap tap;
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;

    std::printf("recordings of %.0f minutes, generated in %s\n", minutes, qPrintable(dir.path()));
    for (const auto& k : kBenchRecordings) {
        const QString file = dir.filePath(k.name);
        QElapsedTimer timer;
        timer.start();
        if (!writeBenchRecording(file, k, seconds))
            std::printf("%s: no Info frame to remove\n", k.name);
        std::printf("\n%s: written in %.1f s, peak RSS so far %ld MB\n", k.name,
                    timer.elapsed() / 1000.0, peakRssMb());

        MediaPlayer player;
        player.setFileName(file);
        timer.restart();
        player.open();
        const int length = player.length();
        std::printf("  open + length: %.1f ms (length %d ms, expected %.0f)\n",
                    timer.nsecsElapsed() / 1e6, length, seconds * 1000);
        tap.install();

        // 100 ms before a silence: the tone is heard from the position asked
        // for until the silence, so its duration tells where playback began.
        for (double gap : {65.0, seconds / 2 - std::fmod(seconds / 2, 10.0) + 5.0,
                           seconds - 10 + 5.0}) {
            const int asked = int(gap * 1000) - 100;
            tap.arm();
            const Uint64 t0 = SDL_GetPerformanceCounter();
            player.setPosition(asked);
            const Uint64 t1 = SDL_GetPerformanceCounter();
            player.play();
            while (tap.quietAfter < 0)
                SDL_Delay(2);
            const double heardMs = double(tap.quietAfter - tap.firstLoud) / 44.1;
            std::printf("  seek to %d ms: seek %.1f ms, seek+play -> first sample %.1f ms, "
                        "position reached off by %+.2f ms\n",
                        asked, double(t1 - t0) / perMs, double(tap.firstLoudAt - t0) / perMs,
                        100.0 - heardMs);
            player.stop();
        }
        std::printf("  peak RSS after playing: %ld MB\n", peakRssMb());
        player.close();

        // A download cut off inside a file made at its full size: the second
        // half is zeros. A seek into where the frames should be.
        if (k.kind != SignalKind::Wav) {
            QFile f(file);
            const qint64 size = f.size();
            f.resize(size / 2);
            f.resize(size);
            timer.restart();
            player.open();
            const double openMs = timer.nsecsElapsed() / 1e6;
            timer.restart();
            player.setPosition(int(seconds * 750)); // clamped to the length it holds
            std::printf("  cut off at half, zero padded: open + length %.1f ms (length %d ms), "
                        "seek to 3/4 of the whole %.1f ms\n",
                        openMs, player.length(), timer.nsecsElapsed() / 1e6);
            player.close();
        }
        QFile::remove(file);
    }
    return 0;
}
