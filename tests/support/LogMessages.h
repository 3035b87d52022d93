#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

// The messages of a log file without their time stamps, one per line.
inline std::vector<std::string> LogMessages(const std::string& logPath) {
    std::vector<std::string> messages;
    std::istringstream in(ReadFileText(logPath));
    for (std::string line; std::getline(in, line);) {
        const size_t mark = line.find(" : ");
        messages.push_back(mark == std::string::npos ? line : line.substr(mark + 3));
    }
    return messages;
}
