// This process's processor time and resident memory on Windows, for measurements.
#include "platform/ProcessUsage.h"

// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace {

double Seconds(const FILETIME& time) {
    // File times count 100 ns steps.
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                               time.dwLowDateTime) /
           1e7;
}

} // namespace

double ProcessorSeconds() {
    FILETIME created{};
    FILETIME ended{};
    FILETIME kernel{};
    FILETIME user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        return -1;
    }
    return Seconds(kernel) + Seconds(user);
}

double ResidentMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}
