// Arbitrary bytes as a filter text (up to the first line feed) and a detection (the detector up to
// the next line feed, then the pass from the next four bytes). Reading never fails, and the normal
// form read back gives itself again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "intake/DetectionFilters.h"

namespace {

std::string_view TakeLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The traces are formatted only while a hook listens.
    SetDetectionTraceHook([](std::string_view trace) {
        if (trace.empty()) {
            std::abort();
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view text = TakeLine(rest);
    const std::string_view detector = TakeLine(rest);
    std::int32_t pass = 0;
    std::memcpy(&pass, rest.data(), std::min(rest.size(), sizeof pass));

    CDetectionFilters filters;
    filters.FromString(text);
    filters.IsDisplayed(detector, pass);
    for (size_t entry = 0; entry < CDetectionFilters::kEntryCount; ++entry) {
        filters.JoinDetectors(entry);
        filters.JoinPasses(entry);
    }

    const std::string normal = filters.ToString();
    CDetectionFilters again;
    again.FromString(normal);
    if (again.ToString() != normal ||
        again.IsDisplayed(detector, pass) != filters.IsDisplayed(detector, pass)) {
        std::abort();
    }
    return 0;
}
