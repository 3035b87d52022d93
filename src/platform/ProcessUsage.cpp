// This process's processor time and resident memory on Linux, for measurements.
#include "platform/ProcessUsage.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

// Two figures for this process, read afresh from the kernel at each call: processor time from
// getrusage, resident memory from the text of /proc/self/status.
double ProcessorSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // The number follows the six characters of the label, in kB, and atol skips the blanks
            // before it: 20480 gives 20.
            return static_cast<double>(std::atol(line.c_str() + 6)) / 1024;
        }
    }
    return -1;
}
