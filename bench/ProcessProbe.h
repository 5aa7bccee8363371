#pragma once

#include <optional>
#include <sys/types.h>

// What the kernel tells about a running process, read from /proc.
struct ProcessUsage {
    // User plus system time of all threads, in milliseconds; the kernel counts in clock ticks,
    // so the figure moves in steps of 1000 / _SC_CLK_TCK ms (10 ms on Debian's kernels).
    double CpuMs = 0;
    // The same from the scheduler's own accounting (/proc/<pid>/task/*/schedstat), exact to the
    // nanosecond; only threads still alive are counted.
    double ScheduledCpuMs = 0;
    // Times any thread went to sleep of its own accord; each wake-up after it is a timer, a
    // socket or some other event. Counted exactly, so it shows idle work too small for CpuMs.
    long VoluntarySwitches = 0;
};

std::optional<ProcessUsage> ReadProcessUsage(pid_t pid);
// The peak resident set size (VmHWM) in kilobytes.
std::optional<long> ReadPeakRssKb(pid_t pid);

// The resident set and its parts, in kilobytes: anonymous memory (the heap, thread stacks),
// pages of mapped files, which the kernel may drop and read again at any time, and shared
// memory.
struct ResidentSet {
    long TotalKb = 0;
    long AnonymousKb = 0;
    long FileKb = 0;
    long SharedMemoryKb = 0;
};

std::optional<ResidentSet> ReadResidentSet(pid_t pid);
