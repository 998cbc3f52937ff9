// Quorana's waveform strip with long recordings (WAV, constant- and
// variable-rate MP3): the time from /F= to the total time shown, with the
// strip hidden and shown; then, shown, how long its summary takes to read
// the whole recording, the processor time that costs and its size.
// Run headless: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy quorana_waveform_bench [minutes=120]
#include "long_recording_run.h"
#include "peak_memory.h"
#include "process_cpu.h"
#include "stamped_lesson.h"
#include "test_signal.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

namespace {
// The window opened with /F=, the strip shown first when asked: milliseconds
// until the total time is shown.
double openMs(TfrmMain& form, bool strip)
{
    if (strip)
        form.WaveformClick();
    QElapsedTimer timer;
    timer.start();
    form.FormActivate();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    LongRecordingRun run(argc, argv);
    std::printf("recordings of %.0f minutes in %s\n", run.minutes, qPrintable(run.dir.path()));

    for (const auto& k : kBenchRecordings) {
        const QString sound = run.dir.filePath(k.name);
        if (!writeBenchRecording(sound, k, run.seconds))
            std::printf("%s: no Info frame to remove\n", k.name);
        const QString notesFile = run.dir.filePath(QString(k.name) + ".txt");
        writeLesson(notesFile, sound, lessonStamps(run.seconds));

        // Each twice, alternately, so the file is as warm for both.
        double hidden = 1e9, shown = 1e9;
        for (int round = 0; round < 2; ++round) {
            TfrmMain without({"/F=" + notesFile});
            hidden = std::min(hidden, openMs(without, false));
            TfrmMain with({"/F=" + notesFile});
            shown = std::min(shown, openMs(with, true));
            with.summary.clear();
        }
        std::printf("\n%s: /F= to total time: %.1f ms with the strip hidden, %.1f ms shown\n", k.name, hidden,
                    shown);

        TfrmMain form({"/F=" + notesFile});
        const long long cpu0 = processCpuNs();
        const long long mainCpu0 = threadCpuNs();
        QElapsedTimer timer;
        timer.start();
        QEventLoop untilDone;
        QObject::connect(&form.summary, &platform::RecordingSummary::done, &untilDone, &QEventLoop::quit);
        openMs(form, true);
        if (!form.summary.finished())
            untilDone.exec();
        std::printf("  summary of the whole recording: %.2f s, %.2f s of processor (%.2f s on the program's "
                    "thread), %.1f MB (%lld steps); peak RSS %ld MB\n",
                    timer.nsecsElapsed() / 1e9, (processCpuNs() - cpu0) / 1e9, (threadCpuNs() - mainCpu0) / 1e9,
                    double(form.summary.steps()) / 1e6, static_cast<long long>(form.summary.steps()), peakRssMb());
        run.printBoxes();
        QFile::remove(sound);
    }
    return 0;
}
