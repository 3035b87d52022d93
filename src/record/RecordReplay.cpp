// Reads the lines a day file kept, between two times of day, so that a day can be served again.
#include "record/RecordReplay.h"

#include <ctime>
#include <limits>

#include "base/Numbers.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "record/Sqlite.h"

namespace {

// The length is given because a view made from the literal alone would stop at the zero byte and
// hold 15 characters; the comparison needs all 16.
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};

constexpr const char* kFirstArrival = "SELECT arrival_ms FROM lines ORDER BY seq LIMIT 1";
constexpr const char* kLinesBetween =
    "SELECT arrival_ms, connection, line FROM lines WHERE arrival_ms >= ?1 AND arrival_ms < ?2 ORDER BY seq";

// The moment, in milliseconds, of a local time of day on the local date of another moment.
std::int64_t OnTheSameDay(std::int64_t momentMs, int secondOfDay) {
    std::tm local{};
    ToLocalTime(momentMs / 1000, local);
    local.tm_hour = 0;
    local.tm_min = 0;
    // The whole time of day goes into the seconds, 09:30 as 34200, and the conversion carries it
    // into hours and minutes; 86400 becomes midnight of the next day.
    local.tm_sec = secondOfDay;
    local.tm_isdst = -1; // as the date has it
    return FromLocalTime(local).value_or(-1) * 1000;
}

std::optional<int> ReadTwoDigits(std::string_view text) {
    const std::optional<std::int64_t> value = text.size() == 2 ? ReadDigitsOnly(text, 2) : std::nullopt;
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

} // namespace

bool IsDatabaseFile(const std::string& path) {
    std::string start;
    // A file shorter than the header cannot equal it, so it gives false even if its few bytes were
    // read.
    return ReadFileStart(path, kDatabaseHeader.size(), start) == ReadResult::Read && start == kDatabaseHeader;
}

bool ReadRecordedLines(const std::string& path, const ReplayWindow& window, std::vector<RecordedLine>& lines,
                       std::string& error) {
    // Declared before the statements, so that it is destroyed after them.
    CSqliteDb db;
    CSqliteStatement first;
    CSqliteStatement between;
    if (!db.Open(path, SqliteOpen::ReadOnly) || !first.Prepare(db, kFirstArrival) ||
        !between.Prepare(db, kLinesBetween)) {
        error = db.Error().message;
        return false;
    }
    // Cleared only once the file is open and both statements are prepared: a failure before this
    // leaves the caller's lines as they were.
    lines.clear();
    const StepResult firstStep = first.Step();
    if (firstStep != StepResult::Row) {
        // Done here means a record without lines, which is a success with no lines and an empty
        // message.
        error = firstStep == StepResult::Done ? std::string() : db.Error().message;
        return firstStep == StepResult::Done;
    }
    // Both bounds fall on this line's date, so in a file that runs past midnight a window to 24:00
    // leaves out the lines after it.
    const std::int64_t day = first.ColumnInt(0);
    between.BindInt(1,
                    window.from ? OnTheSameDay(day, *window.from) : std::numeric_limits<std::int64_t>::min());
    between.BindInt(2, window.to ? OnTheSameDay(day, *window.to) : std::numeric_limits<std::int64_t>::max());
    StepResult step;
    while ((step = between.Step()) == StepResult::Row) {
        lines.push_back({between.ColumnInt(0), between.ColumnInt(1), std::string(between.ColumnBytes(2))});
    }
    // The lines read before the failure stay in the caller's vector.
    if (step == StepResult::Failed) {
        error = db.Error().message;
        return false;
    }
    return true;
}

std::optional<int> ParseTimeOfDay(std::string_view text) {
    // The substr calls below rely on this: a start past the end of the text would throw.
    if (text.size() != 5 && text.size() != 8) {
        return std::nullopt;
    }
    const auto hours = ReadTwoDigits(text.substr(0, 2));
    const auto minutes = ReadTwoDigits(text.substr(3, 2));
    const auto seconds = text.size() == 8 ? ReadTwoDigits(text.substr(6, 2)) : std::optional<int>(0);
    if (text[2] != ':' || (text.size() == 8 && text[5] != ':') || !hours || !minutes || !seconds ||
        *minutes > 59 || *seconds > 59 || *hours > 24) {
        return std::nullopt;
    }
    const int total = *hours * 3600 + *minutes * 60 + *seconds;
    // Hour 24 passed the check above, so the total decides: 24:00 gives 86400 and is taken,
    // 24:00:01 gives 86401 and is refused.
    return total <= 24 * 3600 ? std::optional<int>(total) : std::nullopt;
}
