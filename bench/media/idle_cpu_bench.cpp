// CPU the process uses while nothing sounds: one wave effect is played to its
// end, then the process waits in its event loop and the CPU time of all its
// threads is read over that wait, both as the kernel's utime + stime from
// /proc/self/stat (in clock ticks) and, finer, as the process's CPU clock.
//   media_idle_cpu_bench [seconds=5]
#include "platform/media_player.h"
#include "test_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace platform;

namespace {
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

double cpuClockMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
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
    const double clockBefore = cpuClockMs();
    QElapsedTimer wall;
    wall.start();
    waitMs(int(seconds * 1000));
    const double statMs = double(cpuTicks() - before) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    const double clockMs = cpuClockMs() - clockBefore;
    const double wallMs = double(wall.elapsed());
    std::printf("%s, %.1f s:\n  utime+stime %.0f ms, CPU clock %.2f ms (%.3f %% of a core)\n", what,
                wallMs / 1000.0, statMs, clockMs, 100.0 * clockMs / wallMs);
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
    waitMs(100); // the output's last buffers go out
    report("after one effect ended (output open, nothing sounding)", seconds);

    // A recording plays through our own stream on a channel that loops silence.
    const QString recording = dir.filePath("recording.wav");
    writeSignal(recording, SignalKind::Wav, 0.5);
    MediaPlayer listener;
    listener.setFileName(recording);
    listener.open();
    listener.play();
    while (listener.mode() == PlayerMode::Playing)
        waitMs(10);
    waitMs(100);
    report("after a recording ended (open, stopped at its end)", seconds);
    return 0;
}
