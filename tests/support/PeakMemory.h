#pragma once

#include <sys/resource.h>

// The most memory this process has held at once so far, in kilobytes. Each
// test runs in its own process, so a rise across a step is that step's peak.
inline long peakResidentKilobytes()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
