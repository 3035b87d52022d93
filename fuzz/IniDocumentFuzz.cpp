// Settings and .mon files are edited by hand and exchanged between machines: whatever bytes they
// hold, reading keeps them byte for byte, and a written key reads back as written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Tokens.h"
#include "config/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CIniDocument document(text);
    if (document.Text() != text) {
        std::abort();
    }
    document.Find("2Mon", "Global.Lines");
    document.Remove("Settings", "BListAlwaysAtEnd");

    const std::string value = "  written value\xE9 ";
    document.Set("Fuzz", "Key", value);
    const auto found = CIniDocument(document.Text()).Find("fuzz", "KEY");
    if (!found || *found != Trim(value)) {
        std::abort();
    }
    return 0;
}
