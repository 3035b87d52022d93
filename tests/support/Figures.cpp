// What the measuring drivers print their figures with: percentiles and the load average.
#include "Figures.h"

#include <algorithm>
#include <fstream>

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::string Load() {
    // Under wine the Linux file is seen through drive Z:; Windows itself has none ("[load ?]").
    std::ifstream loadavg("/proc/loadavg");
    std::string oneMinute;
    loadavg >> oneMinute;
    return "[load " + (oneMinute.empty() ? std::string("?") : oneMinute) + "]";
}

double Ms(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}
