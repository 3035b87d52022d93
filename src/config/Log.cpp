#include "config/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Chrono.h"
#include "base/Clock.h"
#include "config/FileLocations.h"
#include "config/Settings.h"
#include "platform/Files.h"

namespace {

constexpr size_t kMaxMessage = 4095;

std::atomic<TimeWords> g_monthNames{TimeWords::English};

bool LevelWritten(int level) {
    return level <= ProgramSettings().LogLevel();
}

std::string TimeStamp() {
    return CChrono::FormatLocalTime(WallClockNow().seconds, "%d %B %Y - %H:%M:%S",
                                    g_monthNames.load(std::memory_order_relaxed));
}

void Append(std::string_view message) {
    std::string line;
    if (message == "\n") {
        line = "\n";
    } else {
        line = TimeStamp() + " : ";
        line.append(message);
        line += '\n';
    }
    // The folders are made only when one is missing, not before every message: a deleted log
    // folder still comes back with the next message.
    if (AppendToFile(LogFilePathOfExistingFolders(), line) == AppendResult::FolderMissing) {
        AppendToFile(GetLogFilePath(), line);
    }
}

} // namespace

void WriteLog(int level, const char* format, ...) {
    if (!LevelWritten(level)) {
        return;
    }
    char message[kMaxMessage + 1];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return;
    }
    Append(message);
}

void WriteLogText(int level, std::string_view text) {
    if (!LevelWritten(level)) {
        return;
    }
    Append(text.substr(0, kMaxMessage));
}

void SetLogMonthNames(TimeWords words) {
    g_monthNames.store(words, std::memory_order_relaxed);
}

void WriteStartBanner() {
    WriteLog(0, "*****************************");
    WriteLog(0, "STARTING BREVANE");
    WriteLog(0, "*****************************");
}
