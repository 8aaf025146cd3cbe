#pragma once

#include <sys/types.h>

// What the kernel tells of a process in /proc: its CPU time and its memory.
namespace ProcStats {

// The CPU time of all the threads of a process so far, in ms
// (/proc/PID/task/*/schedstat).
double cpuMs(pid_t pid);
// The CPU time of the calling thread so far, in ms.
double threadCpuMs();

// A field of /proc/PID/status in KiB, such as VmHWM (peak resident memory)
// or VmRSS (resident memory now); pid 0 is this process; -1 when absent.
long statusKiB(const char *field, pid_t pid = 0);

// The machine's load average over the last minute (/proc/loadavg).
double loadAverage();

} // namespace ProcStats
