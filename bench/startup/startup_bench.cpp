// Start-up of the four programs beside a minimal Qt window built the same
// way: the time from launch to the first paint of the first window (Zorvell's
// is its splash), the peak memory then, and any helper processes. Every
// launch is a fresh process of the real program, with the first-paint probe
// preloaded; launches take turns so a busy moment hits all alike. This
// process adopts whatever a program leaves running, so a helper started in
// the background (and so outliving its program) is counted too.
//   startup_bench [launches=15]
// Run it on a display (without one it runs itself inside xvfb-run) and
// offscreen (QT_QPA_PLATFORM=offscreen startup_bench).
#include "child_processes.h"
#include "headless_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

struct Subject {
    const char* name;
    QString program;
    QStringList arguments{};
    std::vector<double> ms{};   // launch to first paint, as this process sees it
    std::vector<long> peakKb{};
    long threads = 0;
    int helpers = 0;            // the most seen running at first paint or left behind
    int failures = 0;
};

void launch(Subject& s, const QProcessEnvironment& environment, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int adoptedBefore = childProcesses(getpid());
    QElapsedTimer clock;
    clock.start();
    process.start(s.program, s.arguments);
    const bool answered = process.waitForReadyRead(20000);
    const double ms = clock.nsecsElapsed() / 1e6;
    const QList<QByteArray> fields = process.readLine().trimmed().split(' ');
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    const int leftBehind = childProcesses(getpid()) - adoptedBefore;
    if (!answered || fields.size() != 3) {
        ++s.failures;
        return;
    }
    s.ms.push_back(ms);
    s.peakKb.push_back(fields[0].toLong());
    s.threads = std::max(s.threads, fields[1].toLong());
    s.helpers = std::max(s.helpers, fields[2].toInt() + leftBehind);
}

template <class T>
T median(std::vector<T> v)
{
    if (v.empty())
        return T();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString platformName()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    return qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb, DISPLAY=") + qEnvironmentVariable("DISPLAY")
                                                : QStringLiteral("default");
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int status = rerunUnderXvfbWhenHeadless(argc, argv); status >= 0)
        return status;
    QCoreApplication app(argc, argv);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const int launches = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    std::vector<Subject> subjects{
        {.name = "minimal window", .program = STARTUP_MINIMAL},
        {.name = "Zorvell (splash)", .program = ZORVELL_PROGRAM},
        {.name = "Quorana", .program = QUORANA_PROGRAM},
        {.name = "Quorana, demo lesson", .program = QUORANA_PROGRAM,
         .arguments = {QStringLiteral("/F=" QUORANA_DEMO_NOTES)}},
        {.name = "Rorovirivar", .program = ROROVIRIVAR_PROGRAM},
        {.name = "Pluppspel", .program = PLUPPSPEL_PROGRAM},
    };

    // An empty working and settings folder: a first start that touches none
    // of the user's files (each program finds its data beside itself).
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_PAINT_PROBE));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.path());
    // A desktop session always has one; without it Qt complains on every start.
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    // One launch each first, so every program starts from a warm file cache.
    for (Subject& s : subjects) {
        launch(s, environment, home.path());
        s.ms.clear();
        s.peakKb.clear();
    }
    for (int i = 0; i < launches; ++i)
        for (Subject& s : subjects)
            launch(s, environment, home.path());

    const Subject& base = subjects.front();
    const double baseMs = median(base.ms);
    const long baseKb = median(base.peakKb);
    std::printf("launch to first paint, median of %d launches each (platform %s)\n", launches,
                qPrintable(platformName()));
    std::printf("%-22s %9s %9s %6s %10s %6s %8s %8s\n", "", "fastest", "median", "ratio", "peak RSS", "ratio",
                "threads", "helpers");
    for (const Subject& s : subjects) {
        if (s.ms.empty()) {
            std::printf("%-22s no first paint seen (%d failed launches)\n", s.name, s.failures);
            continue;
        }
        const double ms = median(s.ms);
        const long kb = median(s.peakKb);
        const double timeRatio = baseMs > 0 ? ms / baseMs : 0;
        const double memoryRatio = baseKb > 0 ? double(kb) / baseKb : 0;
        std::printf("%-22s %6.1f ms %6.1f ms %5.2f%s %7.1f MB %5.2f%s %8ld %8d\n", s.name,
                    *std::min_element(s.ms.begin(), s.ms.end()), ms, timeRatio, timeRatio > 1.2 ? "*" : " ",
                    kb / 1024.0, memoryRatio, memoryRatio > 1.2 ? "*" : " ", s.threads, s.helpers);
        if (s.failures)
            std::printf("%-22s   (%d launches showed no first paint)\n", "", s.failures);
    }
    std::printf("target: each ratio at most 1.20 (* marks a miss; Zorvell's soundfont comes on top of its memory);\n"
                "helpers: processes a program had running at its first paint or left running after it\n");
    return 0;
}
