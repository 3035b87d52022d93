// Arbitrary bytes as one received line: the parser must classify, filter and decode any of them
// without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/FileLocations.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "intake/RaceFilters.h"
#include "intake/ResultParser.h"

namespace {

// The fuzzer's own filters, set once for every input.
CRaceFilters& Filters() {
    static CRaceFilters filters;
    return filters;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing may reach a real log file; the filters are set so that their decisions run too.
    SetDataFolderOverride("/tmp");
    SetLogLevel(-1);
    Filters().SetDiscardUnfilteredRaces(true);
    Filters().SetAllRacesFilter("20,21,30\xA4"
                                "1-3,5\\40");
    Filters().AddRaceFilter("10KM|20\xA4"
                            "1,2");
    Filters().AddRaceFilter("Marathon|30");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const CRaceFilters* const filterChoices[] = {&Filters(), nullptr};
    for (const CRaceFilters* raceFilters : filterChoices) {
        TagList tags;
        std::string kind;
        ParseResultLine(raceFilters, line, &tags, kind);
        // A line that is no result leaves the record empty.
        if (kind.empty() && !tags.Empty()) {
            std::abort();
        }
    }
    return 0;
}
