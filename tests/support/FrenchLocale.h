#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/EnvironmentScope.h"

// Builds a French locale into the build tree once, so month names can be checked without
// depending on what the machine has installed. Empty when it cannot be built.
inline std::string FrenchLocaleFolder() {
    const std::string folder = std::string(BREVANE_BIN_DIR) + "/test-locales";
    const std::string locale = folder + "/fr_FR.UTF-8";
    if (!std::filesystem::exists(locale)) {
        // Test processes run in parallel: each builds its own copy and renames it into place, so
        // none ever reads a locale another is still writing.
        const std::string own = locale + ".part" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        const std::string command = "localedef -i fr_FR -f UTF-8 " + own + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        std::error_code ignored;
        std::filesystem::rename(own, locale, ignored);
        std::filesystem::remove_all(own, ignored);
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
