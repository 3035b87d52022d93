// Arbitrary questions of the spectators' page ("/live/results": race, q, before, limit, each
// present or not, and the tags it holds) asked of a real day file: each gets one of the answers
// the page knows, in valid JSON.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzInput.h"
#include "JsonCheck.h"
#include "config/FileLocations.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "intake/ResultParser.h"
#include "record/RecordFiles.h"
#include "record/RecordWriter.h"
#include "record/SpectatorResults.h"

namespace {

// Writes one day file of 40 finishers at start-up, then puts a question built from each input to a
// single results object and aborts when the status, tag and body of the answer do not fit
// together. The initializer has to run first: it leaves here the path that the results object asks
// for through its callback. That object is static, so it lives on from one input to the next.
std::string g_dayFile;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A few finishers of two races, names with accents and quotes among them.
std::vector<RecordEntry> Finishers(std::int64_t nowMs) {
    // The accented letters are single Windows-1252 bytes, so an answer is valid JSON only if they
    // are converted on the way out. The last name consists of characters that SQL patterns treat
    // as wildcards.
    const char* const names[] = {"DUPONT", "L\xC9VEQUE", "O'BRIEN", "M\xDCLLER \"JR\"", "%_*"};
    std::vector<RecordEntry> entries;
    for (int bib = 1; bib <= 40; ++bib) {
        // Bib 7 is odd, so it runs the 10KM as names[2], O'BRIEN, in 00:31:17. Bibs up to 40 keep
        // the seconds between 11 and 50, always two digits and a valid time.
        const std::string line = "kq06\\1\\10.0\\FRA\\" + std::string(bib % 2 ? "10KM" : "SEMI") +
                                 "\\1\\1\\1\\" + std::to_string(bib) + "\\" + names[bib % 5] +
                                 "\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:" + std::to_string(10 + bib) +
                                 "\\20\\2";
        RecordEntry entry;
        entry.kind = RecordEntry::Kind::Result;
        entry.arrivalMs = nowMs + bib;
        entry.line = line;
        std::string kind;
        entry.status = ParseResultLine(nullptr, line, &entry.tags, kind);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brevane-fuzz-spectators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetDataFolderOverride(folder.string());
    SetLogLevel(-1);
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    CRecordWriter writer(folder.string());
    const std::vector<RecordEntry> entries = Finishers(nowMs);
    // A partly written file would make every later check meaningless, so the run stops here.
    if (writer.Write(entries).written != entries.size()) {
        std::abort();
    }
    writer.Close();
    g_dayFile = RecordFilePath(folder.string(), RecordDay(nowMs / 1000));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CSpectatorResults results([] { return g_dayFile; });
    FuzzInput input(data, size);
    const std::uint8_t present = input.Byte();
    SpectatorRequest request;
    std::optional<std::string>* const values[] = {&request.race, &request.search, &request.before,
                                                  &request.limit};
    for (int i = 0; i < 4; ++i) {
        // The field is read even when its bit is clear, so the presence bits never shift which
        // bytes the later fields get. With present = 5 (binary 0101), race and before are set;
        // search and limit stay absent, which differs from present but empty.
        const std::string_view field = input.Field();
        if ((present >> i) & 1) {
            *values[i] = std::string(field);
        }
    }
    request.held = std::string(input.Field());
    const SpectatorAnswer answer = results.Answer(request);
    switch (answer.status) {
    case 304:
        Require(answer.body.empty() && !answer.tag.empty());
        break;
    case 200:
        Require(!answer.tag.empty() && JsonCheck::Valid(answer.body));
        break;
    case 400:
    case 404:
        // A refusal carries no tag but still has a JSON body to explain itself.
        Require(answer.tag.empty() && JsonCheck::Valid(answer.body));
        break;
    default:
        // The file is there and whole: it is always readable.
        std::abort();
    }
    return 0;
}
