#pragma once
// The CPU time and wake-ups of the sound server's processes (pipewire,
// wireplumber, pipewire-pulse), so that a benchmark run under
// platform/testing/support/with_sound_server.sh can print what playing costs
// the server beside what it costs the program, over the same interval.
// Outside such a run there are no processes and nothing is printed.
#include "support/sound_server.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

struct ServerProcess {
    QString name;
    int pid = 0;
};

struct ServerTime {
    long long runNs = 0; // time on a CPU, every thread of the process
    long long runs = 0;  // times a thread was put on a CPU: its wake-ups
};

// The processes of the test sound server this program runs under.
inline std::vector<ServerProcess> soundServerProcesses()
{
    std::vector<ServerProcess> processes;
    for (const char* name : {"pipewire", "pipewire-pulse", "wireplumber"})
        if (const int pid = soundServerPid(QLatin1String(name)); pid > 0)
            processes.push_back({QLatin1String(name), pid});
    return processes;
}

// Summed over the process's threads from /proc/<pid>/task/*/schedstat:
// nanoseconds on a CPU, nanoseconds waiting for one, times run.
inline ServerTime processTime(int pid)
{
    ServerTime time;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = schedstat.readAll().trimmed().split(' ');
        time.runNs += fields.value(0).toLongLong();
        time.runs += fields.value(2).toLongLong();
    }
    return time;
}

// The server's processes read at two moments: what each used in between.
class ServerCpu {
public:
    ServerCpu() : processes_(soundServerProcesses()) { restart(); }

    bool running() const { return !processes_.empty(); }
    void restart()
    {
        before_.clear();
        for (const ServerProcess& p : processes_)
            before_.push_back(processTime(p.pid));
    }
    // Per process since restart(), in the order of soundServerProcesses().
    std::vector<ServerTime> used() const
    {
        std::vector<ServerTime> since;
        for (size_t i = 0; i < processes_.size(); ++i) {
            const ServerTime now = processTime(processes_[i].pid);
            // A thread that ended meanwhile takes its time with it: never below nothing.
            since.push_back({std::max(0LL, now.runNs - before_[i].runNs), std::max(0LL, now.runs - before_[i].runs)});
        }
        return since;
    }
    const std::vector<ServerProcess>& processes() const { return processes_; }

private:
    std::vector<ServerProcess> processes_;
    std::vector<ServerTime> before_;
};

// "  sound server: pipewire 1.234 %, ... (together 3.456 % of a core), 187.0 wake-ups a second"
inline void printServerCpu(const ServerCpu& server, double wallSeconds)
{
    if (!server.running())
        return;
    const std::vector<ServerTime> used = server.used();
    long long ns = 0, runs = 0;
    std::printf("  sound server:");
    for (size_t i = 0; i < used.size(); ++i) {
        std::printf("%s %s %.3f %%", i ? "," : "", qPrintable(server.processes()[i].name),
                    100.0 * double(used[i].runNs) / 1e9 / wallSeconds);
        ns += used[i].runNs;
        runs += used[i].runs;
    }
    std::printf(" (together %.3f %% of a core), %.1f wake-ups a second\n", 100.0 * double(ns) / 1e9 / wallSeconds,
                double(runs) / wallSeconds);
}
