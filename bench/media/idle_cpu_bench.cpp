// CPU the process uses while nothing sounds: one wave effect is played to its
// end, then the process waits in its event loop and the CPU time of all its
// threads is read over that wait, both as the kernel's utime + stime from
// /proc/self/stat (in clock ticks) and, finer, as the process's CPU clock,
// with the threads' wake-ups (context switches). The quiet spell after a
// sound, while the output is paused and then closes, is shown on its own,
// and so is a recording playing, for what sounding costs beside it.
// Run under platform/testing/support/with_sound_server.sh, each figure also
// gives the sound server's processes over the same interval.
//   media_idle_cpu_bench [seconds=5]
#include "platform/media_player.h"
#include "process_cpu.h"
#include "sound_server_cpu.h"
#include "test_signal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {
// Longer than the output's quiet spell (a quarter second).
constexpr double kQuietSeconds = 0.5;

// Clock ticks of CPU time used so far by every thread of the process.
long long cpuTicks()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 from the state.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

int threads()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(const char* what, double seconds)
{
    const long long before = cpuTicks();
    const long long wakeUpsBefore = processWakeUps();
    const long long clockBefore = processCpuNs();
    const ServerCpu server;
    QElapsedTimer wall;
    wall.start();
    waitMs(int(seconds * 1000));
    const double statMs = double(cpuTicks() - before) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    const double clockMs = double(processCpuNs() - clockBefore) / 1e6;
    const double wallMs = double(wall.elapsed());
    const long long woke = processWakeUps() - wakeUpsBefore;
    std::printf("%s, %.1f s:\n  utime+stime %.0f ms, CPU clock %.2f ms (%.3f %% of a core), "
                "%lld wake-ups (%.1f a second), %d threads\n",
                what, wallMs / 1000.0, statMs, clockMs, 100.0 * clockMs / wallMs, woke, woke * 1000.0 / wallMs,
                threads());
    printServerCpu(server, wallMs / 1000.0);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    QTemporaryDir dir;
    const QString file = dir.filePath("effect.wav");
    writeSignal(file, SignalKind::Wav, 0.2);

    report("before any sound (output closed)", seconds);

    MediaPlayer player;
    player.setDeviceType(DeviceType::WaveAudio);
    player.setFileName(file);
    player.open();
    player.play();
    while (player.mode() == PlayerMode::Playing)
        waitMs(10);
    report("the quiet spell after one effect ended (output paused, then closed)", kQuietSeconds);
    report("after the quiet spell (output closed)", seconds);

    // A recording plays through our own stream on a channel that loops silence.
    const QString recording = dir.filePath("recording.wav");
    writeSignal(recording, SignalKind::Wav, seconds + 1);
    MediaPlayer listener;
    listener.setFileName(recording);
    listener.open();
    listener.play();
    waitMs(200);
    report("a recording playing (44.1 kHz mono WAV)", seconds);
    listener.stop();
    report("the quiet spell after a recording was stopped (output paused, then closed)", kQuietSeconds);
    report("after the quiet spell, recording still open", seconds);
    return 0;
}
