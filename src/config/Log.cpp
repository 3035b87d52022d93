// The activity log: messages up to the set level appended to Brevane.log, control bytes made visible.
#include "config/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Chrono.h"
#include "base/Clock.h"
#include "config/FileLocations.h"
#include "platform/Files.h"

namespace {

constexpr size_t kMaxMessage = 4095;

std::atomic<TimeWords> g_monthNames{TimeWords::English};
// Read without a lock before every message, from any thread.
std::atomic<int> g_level{0};

bool LevelWritten(int level) {
    return level <= g_level.load(std::memory_order_relaxed);
}

std::string TimeStamp() {
    return CChrono::FormatLocalTime(WallClockNow().seconds, "%d %B %Y - %H:%M:%S",
                                    g_monthNames.load(std::memory_order_relaxed));
}

// Outside text reaches messages (race names, filter texts, lines from the feed): a carriage return
// or an escape sequence in it could make a terminal showing the log display a line that was never
// written. Control bytes are written as \xHH instead. A final line feed is the program's own (an
// empty line after an error text) and stays.
void AppendVisible(std::string& line, std::string_view message) {
    const bool endsWithLineFeed = !message.empty() && message.back() == '\n';
    if (endsWithLineFeed) {
        message.remove_suffix(1);
    }
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    if (endsWithLineFeed) {
        line += '\n';
    }
}

void Append(std::string_view message) {
    std::string line;
    if (message == "\n") {
        line = "\n";
    } else {
        line = TimeStamp() + " : ";
        AppendVisible(line, message);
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

void SetLogLevel(int level) {
    g_level.store(level, std::memory_order_relaxed);
}

void SetLogMonthNames(TimeWords words) {
    g_monthNames.store(words, std::memory_order_relaxed);
}

void WriteStartBanner() {
    WriteLog(0, "*****************************");
    WriteLog(0, "STARTING BREVANE");
    WriteLog(0, "*****************************");
}
