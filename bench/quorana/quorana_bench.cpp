// Quorana with long recordings (WAV, constant- and variable-rate MP3):
//  - start-up: the window created with /F= until the total time is shown;
//  - a double-clicked stamp until its first sample reaches the output;
//  - how far the start heard lies from the stamp, in milliseconds.
// Run headless: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy quorana_bench [minutes=120]
#include "output_tap.h"
#include "peak_memory.h"
#include "long_recording_run.h"
#include "stamped_lesson.h"
#include "test_signal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    LongRecordingRun run(argc, argv);
    OutputTap tap;
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    std::printf("recordings of %.0f minutes in %s (application up after %.1f ms)\n", run.minutes,
                qPrintable(run.dir.path()), sinceStart.nsecsElapsed() / 1e6);

    const auto stamps = lessonStamps(run.seconds);
    for (const auto& k : kBenchRecordings) {
        const QString sound = run.dir.filePath(k.name);
        if (!writeBenchRecording(sound, k, run.seconds))
            std::printf("%s: no Info frame to remove\n", k.name);
        const QString notesFile = run.dir.filePath(QString(k.name) + ".txt");
        writeLesson(notesFile, sound, stamps);

        QElapsedTimer timer;
        timer.start();
        TfrmMain form({"/F=" + notesFile});
        form.FormActivate();
        const double openMs = timer.nsecsElapsed() / 1e6;
        std::printf("\n%s: /F= to total time \"%s\": %.1f ms; peak RSS %ld MB\n", k.name,
                    qPrintable(form.edtTotalTime->text()), openMs, peakRssMb());
        tap.install();

        for (int s : stamps) {
            tap.arm();
            const Uint64 t0 = doubleClickStamp(form, s);
            while (tap.quietAfter < 0)
                SDL_Delay(2);
            const double heardMs = double(tap.quietAfter - tap.firstLoud) / 44.1;
            std::printf("  double-click %s: heard after %.1f ms, start off by %+.2f ms\n", qPrintable(stamp(s)),
                        double(tap.firstLoudAt - t0) / perMs, 1000.0 - heardMs);
            form.cmdStopClick();
        }
        run.printBoxes();
        QFile::remove(sound);
    }
    std::printf("\npeak RSS at the end: %ld MB\n", peakRssMb());
    return 0;
}
