#include "display/ViewRequest.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

TEST(ViewRequestTest, ReadsTheSizeAndAConfigurationOfTheFolder) {
    const TempFolder folder;
    WriteFileText(folder.File("VIP.mon"), "[2Mon]\nGlobal.Lines=3\n");
    WriteFileText(folder.File("Arriv\xC3\xA9"
                              "e.mon"),
                  "[2Mon]\n");
    WriteFileText(folder.File("secret.txt"), "");
    struct Case {
        const char* name;
        std::optional<std::string_view> config;
        std::optional<std::string_view> size;
        CViewRequestResult expected;
    };
    using enum ViewRequestError;
    const Case cases[] = {
        {"nothing asked: the window's layout at 1080p", {}, {}, {{"", 1920, 1080}, None}},
        {"a size", {}, "1280x720", {{"", 1280, 720}, None}},
        {"a configuration of the folder", "VIP", {}, {{"VIP", 1920, 1080}, None}},
        {"a name in UTF-8",
         "Arriv\xC3\xA9"
         "e",
         "800x600",
         {{"Arriv\xC3\xA9"
           "e",
           800, 600},
          None}},
        {"the largest side", {}, "8192x1", {{"", 8192, 1}, None}},
        {"a side too large", {}, "8193x100", {{}, BadSize}},
        {"a zero side", {}, "0x100", {{}, BadSize}},
        {"no cross", {}, "1280", {{}, BadSize}},
        {"signs and blanks", {}, "+1280x 720", {{}, BadSize}},
        {"trailing text", {}, "1280x720px", {{}, BadSize}},
        {"an empty size", {}, "", {{}, BadSize}},
        {"a missing file", "Podium", {}, {{}, UnknownConfig}},
        {"an empty name", "", {}, {{}, UnknownConfig}},
        {"a path up the tree", "../data/VIP", {}, {{}, UnknownConfig}},
        {"a folder separator", "sub/VIP", {}, {{}, UnknownConfig}},
        {"another file of the folder", "secret.txt", {}, {{}, UnknownConfig}},
        {"a zero byte", std::string_view("VIP\0", 4), {}, {{}, UnknownConfig}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CViewRequestResult result = ReadViewRequest(c.config, c.size, folder.Path());
        EXPECT_EQ(result.error, c.expected.error);
        if (c.expected.error == None) {
            EXPECT_EQ(result.request, c.expected.request);
        }
    }
}

} // namespace
