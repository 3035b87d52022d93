// Display configuration files from anywhere, read through the settings store: loading never fails
// and always leaves every ranged value within its range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "config/DisplayConfig.h"
#include "config/Log.h"
#include "config/Settings.h"

namespace {

// One file per fuzzing process, removed when it ends.
struct ScratchFile {
    ScratchFile() : path("/tmp/brevane-display-config-fuzz-" + std::to_string(::getpid()) + ".mon") {}
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

bool Within(std::int32_t value, CIntegerRange range) {
    return value >= range.minimum && value <= range.maximum;
}

bool InRanges(const C2ndMonConfig& config) {
    for (const CPositionStyle& position : config.m_positions) {
        if (!Within(position.m_height, kTextSizeRange)) {
            return false;
        }
    }
    return Within(config.m_lines, kLinesRange) && Within(config.m_sponsorHeight, kSponsorHeightRange);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    // The values brought into range are logged; the fuzzer's log would only fill the user's folder.
    static const bool quiet = [] {
        SetLogLevel(-1);
        return true;
    }();
    (void)quiet;
    const std::string& path = scratch.path;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    C2ndMonConfig config;
    config.LoadDisplayConfig(path);
    if (!InRanges(config)) {
        std::abort();
    }
    // Whatever was loaded can be saved and read back.
    config.SaveDisplayConfig(path);
    C2ndMonConfig reloaded;
    reloaded.LoadDisplayConfig(path);
    return 0;
}
