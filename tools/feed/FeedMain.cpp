// brevane-feed: serves result lines on 127.0.0.1 as the timing software would, so that Brevane
// can be shown, tested and measured without it.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "feed/FeedServer.h"
#include "platform/TerminationWatch.h"
#include "record/RecordReplay.h"

namespace {

// Turns the command line into feed options and runs the server until it is told to stop.
// ParseArguments reads the options one by one, checking numbers with InRange before ApplyNumber
// stores them, and loads a replay file only after the last one, since --rate, --from and --to may
// come after --replay. The lines loaded end up in the options handed to RunFeedServer. This flag
// links the termination callback, which sets it, with the server; being atomic, it may be set
// while another thread reads it.
std::atomic<bool> g_stop{false};

// Printed by --help exactly as it stands, line breaks included. The default rate it names is set
// in CommandLine, so the two have to change together.
const char* kUsage =
    R"(Usage: brevane-feed [--port N] [--race | --replay FILE [--rate N] [--from T] [--to T] | --burst N]
                    [--speed X] [--loop] [--seed N]

A stand-in for the timing software: a TCP server on 127.0.0.1 that sends result lines, each ended
by a line feed, to every client that connects. Stop it with Ctrl-C.

  --port N       listen on port N (default 7931)
  --race         a generated live race meeting (the default): every client joins the same race
                 clock, started with the server
  --replay FILE  from each client's connection on, the lines of FILE: a day's record of Brevane
                 (records/Brevane-YYYY-MM-DD.db in its data folder) at the pace they arrived, or a
                 text file, bytes as they are (an empty line in it makes the client close and
                 reconnect); after its last line the connection stays open, silent, as the
                 timing software's does between results
  --rate N       text file replay: lines per second (default 10; 0: as fast as possible)
  --from T       record replay: only the lines that arrived at or after T, a local time of day
                 HH:MM or HH:MM:SS on the recorded day
  --to T         record replay: only the lines that arrived before T
  --speed X      race or replay seconds per real second (default 1; 10 plays it ten times faster)
  --loop         start again at the end (the race with the next seed, after a 10 s pause; a
                 replay at once, so that each client receives it again and again)
  --burst N      N result lines of the race as fast as the socket takes them, then close that
                 client (for benchmarks)
  --seed N       the race's random seed (default 7931); the same seed gives the same lines

The generated meeting: a 10KM (4 laps of 2.5 km, 250 competitors, start at 0:30) and a 5KM (2 laps,
150 competitors, start at 1:30).
  kq06 lines    a competitor passing the split, detector 10, 0.5 km into each lap
  RES:1 lines   a competitor crossing the finish line, detector 20, with the gaps to the first
                and to the previous competitor; payload fields 1 and 2 carry a serial number and
                the time of day, user field 1 the licence, user field 2 the town, the extra AVG
                the average speed
  NFO:8 lines   every 5 s, each race with its running time (00:00:00 before its start)
  NFO:30 line   once, at the start
  [PODIUM]      5 s after a race's last finisher: its first three men, then its first three women
  POD:0..POD:5  10 s later, the same six as podium lines
Status values: 2 a detection (split or lap), 3 the competitor's last lap (finished), 1 a time
correction: the finish-line line sent just before was 1 to 3 s too slow and this line puts it
right. About 3 in 100 lines are sent twice, a moment apart.
)";

// What the command line asks for besides the server's own options.
struct CommandLine {
    FeedOptions options;
    // Used only if the mode ends up as Replay: with --replay FILE --race the name stays here but
    // the file is not read.
    std::string replayFile;
    double rate = 10.0; // text replay lines per second, 0: as fast as possible
    // Tells a --rate that was typed from the default, so that a record refuses even --rate 10.
    bool rateGiven = false;
    // Either end may be unset. LoadTextFile refuses its file as soon as one of them is given.
    ReplayWindow window;
};

// Opened as binary so that the bytes stay as they are: only the line feed is removed, and a
// carriage return before it is kept. Empty lines are kept too, as they have a meaning in a replay.
// The bytes "a\r\n\nb" give three lines: "a\r", "" and "b".
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return true;
}

// A day's record at the pace it arrived, from its first line in the window on.
bool LoadRecord(const CommandLine& command, std::vector<FeedLine>& feed) {
    if (command.rateGiven) {
        std::fprintf(stderr, "brevane-feed: a record plays at the pace it was received; --speed changes it, "
                             "--rate is for text files\n");
        return false;
    }
    std::vector<RecordedLine> recorded;
    std::string error;
    if (!ReadRecordedLines(command.replayFile, command.window, recorded, error)) {
        std::fprintf(stderr, "brevane-feed: cannot read the record %s: %s\n", command.replayFile.c_str(),
                     error.c_str());
        return false;
    }
    for (auto& line : recorded) {
        // Due times count from the first line in the window: arrivals at 5000, 5200 and 6000 ms
        // become 0, 200 and 1000. Only the text is moved out, so the first line's arrival time can
        // still be read in later rounds. With no lines the loop does not run and front() is not
        // called.
        feed.push_back({line.arrivalMs - recorded.front().arrivalMs, std::move(line.text)});
    }
    return true;
}

// A text file holds no arrival times, so a window of times cannot apply to it and PaceLines
// derives the due times from the rate alone.
bool LoadTextFile(const CommandLine& command, std::vector<FeedLine>& feed) {
    if (command.window.from || command.window.to) {
        std::fprintf(stderr, "brevane-feed: --from and --to need a day's record; %s is a text file\n",
                     command.replayFile.c_str());
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadTextLines(command.replayFile, lines)) {
        std::fprintf(stderr, "brevane-feed: cannot read %s\n", command.replayFile.c_str());
        return false;
    }
    feed = PaceLines(lines, command.rate);
    return true;
}

// Beyond these a value cannot be converted to its type or turned into due times.
struct NumberRange {
    const char* option;
    double low;
    double high;
};

// Both ends are allowed values. The highest seed is the largest 32-bit unsigned number. A rate of
// 0 lies below its range here and is let through by InRange instead.
constexpr NumberRange kNumberRanges[] = {
    {"--port", 0, 65535}, {"--rate", 0.001, 1e6},      {"--speed", 0.001, 1e6},
    {"--burst", 0, 1e12}, {"--seed", 0, 4294967295.0},
};

// Has to come before ApplyNumber, because converting a double that does not fit the integer type
// is undefined. The text "nan" passes ParseNumber and the test for negative numbers, but fails
// both comparisons here and is refused, as is "inf". An option without a row in the table is
// refused as well.
bool InRange(const std::string& option, double number) {
    if (option == "--rate" && number == 0) {
        return true; // as fast as possible
    }
    for (const auto& range : kNumberRanges) {
        if (option == range.option) {
            return number >= range.low && number <= range.high;
        }
    }
    return false;
}

// Expects a number that InRange has accepted. Fractions are cut off for the integer options, so
// --port 8000.9 gives 8000. The last branch stands for --seed without naming it: a new number
// option needs its own branch before it, besides a row in kNumberRanges and a place in
// ParseArguments.
void ApplyNumber(const std::string& option, double number, CommandLine& command) {
    FeedOptions& options = command.options;
    if (option == "--port") {
        options.port = static_cast<int>(number);
    } else if (option == "--rate") {
        command.rate = number;
        command.rateGiven = true;
    } else if (option == "--speed") {
        options.speed = number;
    } else if (option == "--burst") {
        // The mode is simply overwritten, so the last of --race, --replay and --burst decides.
        options.mode = FeedMode::Burst;
        options.burstLines = static_cast<long long>(number);
    } else {
        options.seed = static_cast<std::uint32_t>(number);
    }
}

// The whole text has to be a number: "12x" fails because reading stops at the x, and an empty text
// because nothing was read. "1e3" is accepted as 1000.
bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// --from and --to; false with a message for a time that is none.
bool ApplyTime(const std::string& option, const char* text, CommandLine& command) {
    const std::optional<int> time = ParseTimeOfDay(text);
    if (!time) {
        std::fprintf(stderr, "brevane-feed: %s needs a time of day HH:MM or HH:MM:SS, not %s\n",
                     option.c_str(), text);
        return false;
    }
    (option == "--from" ? command.window.from : command.window.to) = time;
    return true;
}

// Fills the command from the arguments; false with a message on stderr for a bad one.
bool ParseArguments(int argc, char** argv, CommandLine& command) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        // Reads the argument after the option into number and, only on success, moves i onto it,
        // so that the loop does not take the value for an option.
        auto numberArgument = [&]() {
            // hasValue is tested first: after the last argument argv holds a null pointer, which
            // strtod must not be given.
            if (!hasValue || !ParseNumber(argv[i + 1], number) || number < 0) {
                std::fprintf(stderr, "brevane-feed: %s needs a number of 0 or more\n", option.c_str());
                return false;
            }
            ++i;
            return true;
        };
        // Without a value, --replay, --from and --to fail their conditions and reach the last
        // branch, which reports them as incomplete.
        if (option == "--race") {
            command.options.mode = FeedMode::Race;
        } else if (option == "--loop") {
            command.options.loop = true;
        } else if (option == "--replay" && hasValue) {
            command.options.mode = FeedMode::Replay;
            command.replayFile = argv[++i];
        } else if ((option == "--from" || option == "--to") && hasValue) {
            if (!ApplyTime(option, argv[++i], command)) {
                return false;
            }
        } else if (option == "--port" || option == "--rate" || option == "--speed" || option == "--burst" ||
                   option == "--seed") {
            if (!numberArgument() || !InRange(option, number)) {
                std::fprintf(stderr, "brevane-feed: %s %s is out of range\n", option.c_str(), argv[i]);
                return false;
            }
            ApplyNumber(option, number, command);
        } else {
            std::fprintf(stderr, "brevane-feed: unknown or incomplete option %s (see --help)\n",
                         option.c_str());
            return false;
        }
    }
    if (command.options.mode != FeedMode::Replay) {
        return true;
    }
    // The kind of file decides which options are refused: LoadRecord turns down --rate,
    // LoadTextFile turns down --from and --to.
    return IsDatabaseFile(command.replayFile) ? LoadRecord(command, command.options.replayLines)
                                              : LoadTextFile(command, command.options.replayLines);
}

} // namespace

int main(int argc, char** argv) {
    // Looked for among all arguments before any is parsed, so help is given even next to a faulty
    // option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    CommandLine command;
    if (!ParseArguments(argc, argv, command)) {
        return 2;
    }
    // Ctrl-C or a termination request stops the server; a second one ends it at once.
    const CTerminationWatch stopWatch([](const char*) { g_stop = true; });
    // stopWatch is a named object and so outlives this call; a temporary would be gone before the
    // server started. The exit code is 1 if the server fails, against 2 for bad arguments.
    return RunFeedServer(command.options, g_stop) ? 0 : 1;
}
