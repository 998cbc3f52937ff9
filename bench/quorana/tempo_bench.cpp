// Quorana at 50 % on a long constant-rate MP3:
//  - the stretcher's processor share: a minute from the middle decoded, then
//    stretched to 50 % on its own, its processor time over the length of
//    what it made; and the whole program's share while playing at 100 % and
//    at 50 % (at 50 % there is half as much to decode each second);
//  - a double-clicked stamp until its first sample reaches the output.
// Run headless: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy quorana_tempo_bench [minutes=120] [seconds=20]
#include "long_recording_run.h"
#include "output_tap.h"
#include "process_cpu.h"
#include "stamped_lesson.h"
#include "test_signal.h"

#include "decoder.h"
#include "time_stretcher.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {
double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) { return cpuClockNs(clock) / 1e9; }

// The stretcher alone on `seconds` of the recording from `from`, fed in the
// blocks the stream feeds it: its share of one core at real time, in percent.
double stretcherShare(const QString& file, int from, int seconds, int percent)
{
    auto decoder = platform::media::openMpeg(file);
    const int channels = decoder->channels();
    const long blockFrames = 1024;
    decoder->seek(std::int64_t(from) * decoder->rate());
    std::vector<float> in(size_t(std::int64_t(seconds) * decoder->rate() * channels));
    long got = 0;
    const long wanted = long(in.size()) / channels;
    while (got < wanted) {
        const long n = decoder->read(in.data() + got * channels, std::min(blockFrames, wanted - got));
        if (n <= 0)
            break;
        got += n;
    }
    platform::media::TimeStretcher stretcher(decoder->rate(), channels);
    stretcher.setTempo(percent);
    std::vector<float> out(size_t(blockFrames * channels));
    long made = 0;
    const double cpu0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (long at = 0; at < got; at += blockFrames) {
        stretcher.put(in.data() + at * channels, std::min(blockFrames, got - at));
        while (const long n = stretcher.take(out.data(), blockFrames))
            made += n;
    }
    const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    return 100.0 * cpu / (double(made) / decoder->rate());
}

// Plays from `from` for `seconds` of wall time; the share of one core the
// program used meanwhile, in percent.
double cpuShareWhilePlaying(TfrmMain& form, int from, double seconds)
{
    form.PlayFrom(std::int64_t(from) * 1000);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    // Sleeping in the event loop as the program does; a loop of
    // processEvents() would spin and be counted as the program's.
    QEventLoop playing;
    QTimer::singleShot(int(seconds * 1000), &playing, &QEventLoop::quit);
    playing.exec();
    const double share = 100.0 * (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    form.cmdStopClick();
    return share;
}
} // namespace

int main(int argc, char** argv)
{
    LongRecordingRun run(argc, argv);
    const double playSeconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    OutputTap tap;
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;

    const QString sound = run.dir.filePath("cbr.mp3");
    QElapsedTimer writing;
    writing.start();
    writeSignal(sound, SignalKind::Mp3Constant, run.seconds);
    std::printf("%.0f-minute MP3 written in %.1f s\n", run.minutes, writing.elapsed() / 1000.0);
    std::fflush(stdout);
    const auto stamps = lessonStamps(run.seconds);
    const QString notesFile = run.dir.filePath("cbr.txt");
    writeLesson(notesFile, sound, stamps);

    TfrmMain form({"/F=" + notesFile});
    form.FormActivate();
    tap.install();

    const int middle = run.seconds / 2;
    std::printf("the stretcher alone at 50 %% on a minute from the middle: %.2f %% of one core\n",
                stretcherShare(sound, middle, 60, 50));
    const double at100 = cpuShareWhilePlaying(form, middle, playSeconds);
    form.TempoClick(50);
    const double at50 = cpuShareWhilePlaying(form, middle, playSeconds);
    std::printf("the whole program over %.0f s of playing: %.2f %% of one core at 100 %%, %.2f %% at 50 %%\n",
                playSeconds, at100, at50);

    for (int s : stamps) {
        tap.arm();
        const Uint64 t0 = doubleClickStamp(form, s);
        while (tap.firstLoud < 0)
            SDL_Delay(1);
        std::printf("  double-click %s at 50 %%: heard after %.1f ms (bound 20 ms)\n", qPrintable(stamp(s)),
                    double(tap.firstLoudAt - t0) / perMs);
        form.cmdStopClick();
    }
    run.printBoxes();
    return 0;
}
