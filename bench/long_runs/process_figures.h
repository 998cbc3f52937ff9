#pragma once
// What a long run prints as it goes: resident memory, the heap in use and the
// open descriptors of this process, read from /proc and the allocator.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

struct ProcessFigures {
    long rssKb = 0;
    long anonKb = 0; // of the RSS: the process's own data, not mapped files and libraries
    long heapKb = 0; // bytes handed out by malloc and not yet freed
    int descriptors = 0;
    int threads = 0;

    static ProcessFigures now()
    {
        ProcessFigures f;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    f.rssKb = line.mid(6).trimmed().split(' ').first().toLong();
                else if (line.startsWith("RssAnon:"))
                    f.anonKb = line.mid(8).trimmed().split(' ').first().toLong();
                else if (line.startsWith("Threads:"))
                    f.threads = line.mid(8).trimmed().toInt();
            }
        }
        const struct mallinfo2 heap = mallinfo2();
        f.heapKb = long((heap.uordblks + heap.hblkhd) / 1024); // arenas and large mapped blocks
        f.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
        return f;
    }
};

// The table a long run prints as it goes: the figures at the start and
// after each step it is shown, then their growth after the warm-up (the first
// `every` steps, which bring in what is loaded once).
class LongRunLog {
public:
    LongRunLog(const char* unit, long steps, long every, const QElapsedTimer& clock)
        : unit_(unit), warmUp_(std::min(steps, every)), clock_(clock)
    {
        std::printf("%8s %10s %10s %10s %10s %6s %8s\n", unit, "seconds", "RSS kB", "anon kB", "heap kB", "fds",
                    "threads");
        warm_ = row(0);
    }

    // After `done` steps. The row that ends the warm-up must be shown.
    ProcessFigures row(long done)
    {
        const ProcessFigures f = ProcessFigures::now();
        std::printf("%8ld %10.1f %10ld %10ld %10ld %6d %8d\n", done, clock_.elapsed() / 1000.0, f.rssKb, f.anonKb,
                    f.heapKb, f.descriptors, f.threads);
        std::fflush(stdout);
        if (done == warmUp_)
            warm_ = f;
        return f;
    }

    // From the end of the warm-up to now, after `steps` in all.
    void printGrowth(long steps) const
    {
        const long done = steps - warmUp_;
        if (done <= 0)
            return;
        const ProcessFigures to = ProcessFigures::now();
        std::printf("growth over %ld %s after the warm-up: RSS %+ld kB (%+.2f kB each), heap %+ld kB (%+.2f kB "
                    "each), descriptors %+d, threads %+d\n",
                    done, unit_, to.rssKb - warm_.rssKb, double(to.rssKb - warm_.rssKb) / done,
                    to.heapKb - warm_.heapKb, double(to.heapKb - warm_.heapKb) / done, to.descriptors - warm_.descriptors,
                    to.threads - warm_.threads);
    }

private:
    const char* unit_;
    long warmUp_;
    const QElapsedTimer& clock_;
    ProcessFigures warm_;
};
