/*
 * Samples the CPU time, memory and load that the Linux kernel keeps, afresh on each call and with
 * no state held between calls.
 */
#include "procstats.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace ProcStats {

namespace {

std::string processFolder(pid_t pid)
{
    return pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid);
}

} // namespace

double cpuMs(pid_t pid)
{
    double total = 0;
    std::error_code error;
    // With the error code, a process already gone does not throw on opening: the loop gets no turn
    // and the total stays 0.
    for (const auto &task : std::filesystem::directory_iterator(processFolder(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        // A thread whose file yields no number adds nothing; 2500000 ns add 2.5 ms.
        if (schedstat >> runNs)
            total += runNs / 1e6;
    }
    return total;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long statusKiB(const char *field, pid_t pid)
{
    std::ifstream status(processFolder(pid) + "/status");
    const std::string key = std::string(field) + ":";
    std::string word;
    while (status >> word)
        if (word == key) {
            long kib = -1;
            status >> kib;
            return kib;
        }
    return -1;
}

double loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    double lastMinute = -1;
    loadavg >> lastMinute;
    return lastMinute;
}

} // namespace ProcStats
