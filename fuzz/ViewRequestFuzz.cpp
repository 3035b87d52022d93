// Arbitrary values of a page's view (config, size, lines, place, each present or not): each is
// read within its range or refused, and a configuration is only ever a file of the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "FuzzInput.h"
#include "display/ViewRequest.h"

namespace {

std::filesystem::path g_folder;
std::filesystem::path g_inside;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The configuration folder holds VIP.mon; a file beside the folder must never be reached.
    const std::filesystem::path top =
        std::filesystem::temp_directory_path() / ("brevane-fuzz-views-" + std::to_string(::getpid()));
    g_folder = top / "config";
    std::filesystem::create_directories(g_folder / "sub");
    std::ofstream(g_folder / "VIP.mon") << "[2Mon]\nGlobal.Lines=3\n";
    std::ofstream(g_folder / "sub" / "Deep.mon") << "[2Mon]\n";
    std::ofstream(top / "Outside.mon") << "[2Mon]\n";
    g_inside = std::filesystem::canonical(g_folder / "VIP.mon");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t present = input.Byte();
    std::string_view fields[4];
    for (std::string_view& field : fields) {
        field = input.Field();
    }
    auto value = [&](int index) {
        return (present >> index) & 1 ? std::optional<std::string_view>(fields[index]) : std::nullopt;
    };
    const CViewRequestResult read =
        ReadViewRequest({value(0), value(1), value(2), value(3)}, g_folder.string());
    if (read.error != ViewRequestError::None) {
        return 0;
    }
    const CViewRequest& view = read.request;
    Require(view.width >= 1 && view.width <= kMaxViewSide && view.height >= 1 && view.height <= kMaxViewSide);
    Require(view.lines >= 0 && view.lines <= kMaxViewLines && (view.lines == 0) == !value(2).has_value());
    if (!view.config.empty()) {
        std::error_code error;
        const std::filesystem::path file =
            std::filesystem::canonical(ConfigFilePath(g_folder.string(), view.config), error);
        Require(!error && file == g_inside);
    }
    return 0;
}
