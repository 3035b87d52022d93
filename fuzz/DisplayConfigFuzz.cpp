// Display configuration files from anywhere, read through the settings store: loading never fails
// and always leaves a line count the display can divide by.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "config/DisplayConfig.h"

namespace {

// One file per fuzzing process, removed when it ends.
struct ScratchFile {
    ScratchFile() : path("/tmp/brevane-display-config-fuzz-" + std::to_string(::getpid()) + ".mon") {}
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    C2ndMonConfig config;
    config.LoadDisplayConfig(path);
    if (config.m_lines < 1) {
        std::abort();
    }
    // Whatever was loaded can be saved and read back.
    config.SaveDisplayConfig(path);
    C2ndMonConfig reloaded;
    reloaded.LoadDisplayConfig(path);
    return 0;
}
