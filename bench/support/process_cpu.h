#pragma once
// The CPU time and wake-ups of the whole process, threads that have ended
// included: a thread started and ended between two readings of
// /proc/self/task would otherwise go uncounted.
#include <ctime>
#include <sys/resource.h>

inline long long cpuClockNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// CPU time of every thread so far, in nanoseconds.
inline long long processCpuNs() { return cpuClockNs(CLOCK_PROCESS_CPUTIME_ID); }

// CPU time of the calling thread so far, in nanoseconds.
inline long long threadCpuNs() { return cpuClockNs(CLOCK_THREAD_CPUTIME_ID); }

// Context switches of every thread so far: each is a thread waking (or being
// woken) to run.
inline long long processWakeUps()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}
