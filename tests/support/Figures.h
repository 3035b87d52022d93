#pragma once

#include <chrono>
#include <string>
#include <vector>

// What the measuring drivers print their figures with.

// The value below which that fraction of the values lie (0.5 the median, 0.99 the p99).
double Percentile(std::vector<double> values, double fraction);
// The machine's load average over the last minute, as uptime gives it: "[load 1.05]".
std::string Load();
double Ms(std::chrono::steady_clock::duration duration);
