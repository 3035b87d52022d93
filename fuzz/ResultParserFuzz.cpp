// Arbitrary bytes as one received line: the parser must classify, filter and decode any of them
// without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/FileLocations.h"
#include "config/Settings.h"
#include "intake/RaceFilters.h"
#include "intake/ResultParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing may reach a real log file; the filters are set so that their decisions run too.
    SetDataFolderOverride("/tmp");
    ProgramSettings().Update([](SettingsValues& values) {
        values.logLevel = -1;
        values.discardUnfilteredRaces = true;
    });
    RaceFilters().SetAllRacesFilter("20,21,30\xA4"
                                    "1-3,5\\40");
    RaceFilters().AddRaceFilter("10KM|20\xA4"
                                "1,2");
    RaceFilters().AddRaceFilter("Marathon|30");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const CRaceFilters* const filterChoices[] = {&RaceFilters(), nullptr};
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
