#pragma once
// The most resident memory this process has held so far.
#include <sys/resource.h>

inline long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
