#pragma once
// What a long run prints as it goes: resident memory, the heap in use and the
// open descriptors of this process, read from /proc and the allocator.
#include <QDir>
#include <QFile>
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

inline void printHeader(const char* unit)
{
    std::printf("%8s %10s %10s %10s %10s %6s %8s\n", unit, "seconds", "RSS kB", "anon kB", "heap kB", "fds",
                "threads");
}

inline void printRow(long done, double seconds, const ProcessFigures& f)
{
    std::printf("%8ld %10.1f %10ld %10ld %10ld %6d %8d\n", done, seconds, f.rssKb, f.anonKb, f.heapKb, f.descriptors,
                f.threads);
    std::fflush(stdout);
}

inline void printGrowth(const char* unit, long done, const ProcessFigures& from, const ProcessFigures& to)
{
    if (done <= 0)
        return;
    std::printf("growth over %ld %s after the warm-up: RSS %+ld kB (%+.2f kB each), heap %+ld kB (%+.2f kB each), "
                "descriptors %+d, threads %+d\n",
                done, unit, to.rssKb - from.rssKb, double(to.rssKb - from.rssKb) / done, to.heapKb - from.heapKb,
                double(to.heapKb - from.heapKb) / done, to.descriptors - from.descriptors, to.threads - from.threads);
}
