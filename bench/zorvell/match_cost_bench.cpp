// What a steered match costs: runs the game window in a real X server with
// bubbles, teleport and tractor on and music off (unless asked), steers both heads through
// the window's own key handler, and prints the process's CPU per second of
// play, per thread (threads that ended while measured, such as an audio
// output closed after a quiet spell, as one more line), the main thread's
// cost per movement tick and per wake-up, and beside it what an empty timer's
// wake-up costs on this machine: the floor that no work in a tick can go below;
// each of the game's timers: how often it ran and its CPU inside the
// handler, so what the game does shows apart from what waking costs; last,
// how late the movement ticks came.
//   zorvell_match_cost_bench [seconds=30] [computer=0] [music=0]
// With music=1 the match plays with its music on, as the game starts by
// default. Run under platform/testing/support/with_sound_server.sh (with
// SDL_AUDIODRIVER unset there) it plays through that server and also prints
// the server's CPU over the same interval.
// With a computer level (1 easy, 2 medium, 3 hard) the computer steers green
// from the settings file, as a player who chose it in the menu has it, and
// the benchmark steers red alone.
// Without a display it runs itself inside xvfb-run. The silent audio driver is
// used unless SDL_AUDIODRIVER is set or a sound server runs. Under valgrind --tool=callgrind the
// instruction counts cover only the measured play (started with
// --collect-atstart=no), so runs before and after a change compare exactly.
#include "form1.h"
#include "game_state.h"
#include "side_windows.h"

#include "headless_display.h"
#include "process_cpu.h"
#include "sound_server_cpu.h"

#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace {

struct ThreadTime {
    std::string name;
    long long user = 0; // clock ticks
    long long system = 0;
    long long runNs = 0; // time on a CPU, exact where the clock ticks above are 10 ms coarse
    long long runs = 0;  // times it was put on a CPU: its wake-ups
};

// Every thread of this process by id, from /proc/self/task/*/stat.
std::map<int, ThreadTime> threadTimes()
{
    std::map<int, ThreadTime> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        // Fields 14 and 15 of stat: utime and stime.
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        // schedstat: time on a CPU (ns), time waiting for one, times run.
        const QList<QByteArray> sched =
            schedstat.open(QIODevice::ReadOnly) ? schedstat.readAll().trimmed().split(' ') : QList<QByteArray>{};
        times[tid.toInt()] = {line.mid(open + 1, close - open - 1).toStdString(), fields[11].toLongLong(),
                              fields[12].toLongLong(), sched.value(0).toLongLong(), sched.value(2).toLongLong()};
    }
    return times;
}

// Free pixels ahead of a head going `dir`, up to `limit`.
int freeRun(const platform::Surface& arena, int x, int y, char dir, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        switch (dir) {
        case 'h': ++x; break;
        case 'v': --x; break;
        case 'u': --y; break;
        case 'n': ++y; break;
        default: return 0;
        }
        const platform::Color c = arena.pixel(x, y);
        if (c != platform::clBlack && c != platform::clBlue)
            return n - 1;
    }
    return limit;
}

// Sends a key as the keyboard would, to the widget that handles the game's keys.
void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

// Turns a head towards the longest free run when the way ahead is short.
void steer(TForm1& form, int x, int y, char dir, const char keys[4], bool letters)
{
    const platform::Surface& arena = form.surface();
    const int horizon = 6 * GameState::speed + 4;
    if (freeRun(arena, x, y, dir, horizon) == horizon)
        return;
    static const char dirs[4] = {'v', 'h', 'u', 'n'};
    static const int arrows[4] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    int best = -1, bestRun = -1;
    for (int i = 0; i < 4; ++i) {
        const int run = freeRun(arena, x, y, dirs[i], 4 * horizon);
        if (run > bestRun) {
            best = i;
            bestRun = run;
        }
    }
    if (dirs[best] == dir)
        return;
    if (letters)
        press(&form.surface(), Qt::Key_A + (keys[best] - 'A'), QString(QChar(keys[best]).toLower()));
    else
        press(&form.surface(), arrows[best], QString());
}

// Runs the event loop for `ms` with nothing but an empty timer of `interval`
// and returns the main thread's CPU per wake-up, in nanoseconds.
double emptyWakeUpNs(int interval, int ms)
{
    const int self = int(getpid());
    QTimer empty;
    empty.setTimerType(Qt::PreciseTimer);
    empty.setInterval(interval);
    QObject::connect(&empty, &QTimer::timeout, [] {});
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const ThreadTime before = threadTimes()[self];
    empty.start();
    loop.exec();
    const ThreadTime after = threadTimes()[self];
    const long long runs = after.runs - before.runs;
    return runs > 0 ? double(after.runNs - before.runNs) / double(runs) : 0;
}

// CPU the main thread spends inside one kind of timer handler: the game's
// own work, its pixels' flush to the X server included, without the wake-up
// and the event loop around it.
struct HandlerCost {
    const char* what;
    long long ns = 0;
    long long calls = 0;

    void run(const std::function<void()>& handler)
    {
        const long long before = threadCpuNs();
        handler();
        ns += threadCpuNs() - before;
        ++calls;
    }
    void print(double seconds) const
    {
        if (calls > 0)
            std::printf("  %-14s %5.1f a second, %6.1f us each inside the handler\n", what, calls / seconds,
                        double(ns) / 1e3 / double(calls));
    }
};

// How late the movement ticks came in play: the gap between two ticks
// beyond the timer's interval. A sound whose output opened or closed on the
// main thread showed here as a tick some 25 ms late.
struct TickLateness {
    explicit TickLateness(int interval) : intervalMs(interval) {}
    int intervalMs;
    QElapsedTimer since; // the previous tick of this match
    qint64 latestNs = 0;
    long long ticks = 0, lateByAnInterval = 0;

    void tick()
    {
        if (since.isValid()) {
            const qint64 lateNs = since.nsecsElapsed() - qint64(intervalMs) * 1000000;
            latestNs = std::max(latestNs, lateNs);
            ++ticks;
            if (lateNs >= qint64(intervalMs) * 1000000)
                ++lateByAnInterval;
        }
        since.start();
    }
    void pause() { since.invalidate(); }
    void print() const
    {
        if (ticks > 0)
            std::printf("movement ticks in play: the latest %.1f ms after its time (the interval is %d ms); "
                        "%lld of %lld late by a whole interval or more\n",
                        double(latestNs) / 1e6, intervalMs, lateByAnInterval, ticks);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (const int status = rerunUnderXvfbWhenHeadless(argc, argv); status >= 0)
        return status;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int computer = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool music = argc > 3 && std::atoi(argv[3]) != 0;
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER") && qEnvironmentVariableIsEmpty("SOUND_SERVER_SINK"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        // A settled player: sound on, music as asked, bubbles, teleport and tractor on.
        QFile ini(config.filePath(QStringLiteral("ZORVELL.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QByteArray("[Options]\r\nSound=1\r\nMusic=") + (music ? "1" : "0") + "\r\nMenuPop=0\r\nStuff=1\r\nTeleport=1\r\nAsphalt=1\r\n" +
                  QByteArray("Computer=") + QByteArray::number(computer) + "\r\n[Settings]\r\nFirsttime=0\r\n");
    }
    QDir::setCurrent(QStringLiteral(ZORVELL_DATA_DIR)); // where the sounds are found

    QApplication app(argc, argv);
    // The same bubbles and tractor passes in every run, so runs compare.
    platform::services().randomize = [] {};
    QApplication::setApplicationName(QStringLiteral("Zorvell99"));
    TForm1 form;
    Form1 = &form;
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    {
        // Let the window settle by sleeping in the event loop: a processEvents()
        // loop here would poll without waiting and count as the game's cost.
        QEventLoop settle;
        QTimer::singleShot(2000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    const double floorNs = emptyWakeUpNs(form.Timer1.interval(), 3000);

    std::uint64_t ticks = 0;
    int matches = 0;
    qint64 playNanoseconds = 0;
    QElapsedTimer play; // from a match's first movement to its crash
    const auto startMatch = [&] {
        ++matches;
        // Through the game's own start; its one-second wait turns the event loop.
        QTimer::singleShot(0, &form, [&form] { form.Start1Click(); });
    };
    const std::function<void()> move = form.Timer1.onTimer;
    HandlerCost movement{"movement tick"}, tractor{"tractor step"}, blink{"teleport blink"};
    const std::function<void()> stepTractor = form.biltimer2.onTimer;
    form.biltimer2.onTimer = [&] { tractor.run(stepTractor); };
    const std::function<void()> blinkLabel = form.Timer2.onTimer;
    form.Timer2.onTimer = [&] { blink.run(blinkLabel); };
    // Steered right after each tick, as a player reacts to what is shown, and
    // the next match started by the tick that ended one: the benchmark adds
    // no wake-ups of its own to the game's.
    TickLateness lateness(form.Timer1.interval());
    form.Timer1.onTimer = [&] {
        ++ticks;
        if (!play.isValid())
            play.start();
        lateness.tick();
        movement.run(move);
        if (GameState::running) {
            steer(form, GameState::redX, GameState::redY, GameState::redDir, "SFED", true);
            if (!form.computer.steers())
                steer(form, GameState::greenX, GameState::greenY, GameState::greenDir, nullptr, false);
            return;
        }
        playNanoseconds += play.nsecsElapsed();
        play.invalidate();
        lateness.pause(); // the next match starts after the game's own wait
        startMatch();
    };

    const std::map<int, ThreadTime> before = threadTimes();
    const long long processBefore = processCpuNs();
    const long long wakeUpsBefore = processWakeUps();
    const ServerCpu server;
    const std::uint64_t ticksBefore = ticks;
    QElapsedTimer wall;
    wall.start();
    CALLGRIND_START_INSTRUMENTATION;
    startMatch();
    QTimer::singleShot(seconds * 1000, &app, [&] {
        CALLGRIND_STOP_INSTRUMENTATION;
        if (play.isValid())
            playNanoseconds += play.nsecsElapsed();
        app.quit();
    });
    app.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const std::map<int, ThreadTime> after = threadTimes();
    const long long processNs = processCpuNs() - processBefore;
    const long long wokeUp = processWakeUps() - wakeUpsBefore;
    const std::uint64_t played = ticks - ticksBefore;
    const double playSeconds = playNanoseconds / 1e9;

    std::printf("%.1f s measured, %.1f s of play in %d matches, %llu movement ticks (%.1f ms apart in play), speed %d, "
                "green steered by %s\n",
                elapsed, playSeconds, matches, static_cast<unsigned long long>(played),
                played ? playSeconds * 1000 / played : 0.0, int(GameState::speed),
                std::array{"the benchmark", "the easy computer", "the medium computer", "the hard computer"}.at(
                    std::size_t(form.computer.level())));
    long long aliveNs = 0;
    const int mainThread = int(getpid());
    double mainCpu = 0;
    long long mainWakeUps = 0;
    for (const auto& [tid, now] : after) {
        const auto was = before.find(tid);
        const bool old = was != before.end();
        const long long user = now.user - (old ? was->second.user : 0);
        const long long system = now.system - (old ? was->second.system : 0);
        const long long runNs = now.runNs - (old ? was->second.runNs : 0);
        aliveNs += runNs;
        const double cpu = runNs / 1e9;
        if (tid == mainThread) {
            mainCpu = cpu;
            mainWakeUps = now.runs - (old ? was->second.runs : 0);
        }
        // The user/system split comes from the coarse clock ticks, so it is a share, not a sum.
        const double userShare = user + system > 0 ? double(user) / double(user + system) : 0;
        if (runNs == 0 && tid != mainThread)
            continue;
        std::printf("  thread %-16s %s %6.3f %% of a core", now.name.c_str(), tid == mainThread ? "(main)" : "      ",
                    100 * cpu / elapsed);
        if (user + system > 0)
            std::printf(" (user %.0f %%, system %.0f %% of it)", 100 * userShare, 100 * (1 - userShare));
        std::printf("\n");
    }
    if (processNs > aliveNs)
        std::printf("  threads that ended while measured %6.3f %% of a core\n", 100.0 * (processNs - aliveNs) / 1e9 / elapsed);
    std::printf("process: %.3f %% of a core (CPU per second of the run), %.1f wake-ups a second\n",
                100.0 * processNs / 1e9 / elapsed, wokeUp / elapsed);
    printServerCpu(server, elapsed);
    if (played)
        std::printf("main thread per movement tick: %.1f us\n", mainCpu * 1e6 / played);
    if (mainWakeUps > 0) {
        const double perWakeUp = mainCpu * 1e9 / double(mainWakeUps);
        std::printf("main thread: %.1f wake-ups a second, %.1f us each; an empty timer's wake-up costs %.1f us here, "
                    "so waking alone would be %.3f %% of a core\n",
                    mainWakeUps / elapsed, perWakeUp / 1e3, floorNs / 1e3, 100.0 * mainWakeUps * floorNs / 1e9 / elapsed);
    }
    lateness.print();
    movement.print(elapsed);
    tractor.print(elapsed);
    blink.print(elapsed);
    return 0;
}
