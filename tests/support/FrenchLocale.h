#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/EnvironmentScope.h"

// Builds a French locale into the build tree once, so month names can be checked without
// depending on what the machine has installed. Empty when it cannot be built.
inline std::string FrenchLocaleFolder() {
    const std::string folder = std::string(BREVANE_BIN_DIR) + "/test-locales";
    if (!std::filesystem::exists(folder + "/fr_FR.UTF-8")) {
        std::filesystem::create_directories(folder);
        const std::string command = "localedef -i fr_FR -f UTF-8 " + folder + "/fr_FR.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
    }
    return folder;
}

// The C library leaks a few bytes for a locale made under LOCPATH; not ours to report.
#if defined(__SANITIZE_ADDRESS__)
class LeakCheckPause {
public:
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
};
#else
struct LeakCheckPause {
    LeakCheckPause() {}
    ~LeakCheckPause() {}
};
#endif
