// What a page's address asks to see, read from real configurations of the folder.
#include "display/ViewRequest.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

TEST(ViewRequestTest, ReadsTheSizeTheLinesAndAConfigurationOfTheFolder) {
    // The folder holds two configurations and one other file. secret.txt has to exist, so that its
    // refusal shows the rule for names and not merely an absent file.
    const TempFolder folder;
    WriteFileText(folder.File("VIP.mon"), "[2Mon]\nGlobal.Lines=3\n");
    // The name is UTF-8, two bytes for the accented letter. The literal is split so that the "e"
    // after it is not read as part of the escape.
    WriteFileText(folder.File("Arriv\xC3\xA9"
                              "e.mon"),
                  "[2Mon]\n");
    WriteFileText(folder.File("secret.txt"), "");
    struct Case {
        const char* name;
        // The fields are, in order, configuration, size, lines and place. {} means the address
        // does not name the field and gives the default, while "" means it is named but empty and
        // is an error in all four.
        CViewQuery query;
        CViewRequestResult expected;
    };
    using enum ViewRequestError;
    // An empty configuration name stands for the window's own layout, and 0 lines for no count
    // asked. That is why an address that asks for 0 lines is refused instead of being taken as the
    // default.
    const CViewRequest window{"", 1920, 1080, 0};
    // The accepted ranges are 1 to 8192 for a side and 1 to 1000 for the lines, with cases on both
    // sides of the upper limits. The name with a zero byte is given with its length of 4; cut at
    // the zero it would read "VIP" and match a real file.
    const Case cases[] = {
        {"nothing asked: the window's layout at 1080p", {}, {window, None}},
        {"a size", {{}, "1280x720"}, {{"", 1280, 720}, None}},
        {"a configuration of the folder", {"VIP"}, {{"VIP", 1920, 1080}, None}},
        {"a name in UTF-8",
         {"Arriv\xC3\xA9"
          "e",
          "800x600"},
         {{"Arriv\xC3\xA9"
           "e",
           800, 600},
          None}},
        {"the largest side", {{}, "8192x1"}, {{"", 8192, 1}, None}},
        {"a side too large", {{}, "8193x100"}, {{}, BadSize}},
        {"a zero side", {{}, "0x100"}, {{}, BadSize}},
        {"no cross", {{}, "1280"}, {{}, BadSize}},
        {"signs and blanks", {{}, "+1280x 720"}, {{}, BadSize}},
        {"trailing text", {{}, "1280x720px"}, {{}, BadSize}},
        {"an empty size", {{}, ""}, {{}, BadSize}},
        {"the newest two results", {{}, {}, "2"}, {{"", 1920, 1080, 2}, None}},
        {"as many lines as may be asked", {"VIP", {}, "1000"}, {{"VIP", 1920, 1080, 1000}, None}},
        {"a negative line count", {{}, {}, "-1"}, {{}, BadLines}},
        {"no lines at all", {{}, {}, "0"}, {{}, BadLines}},
        {"more lines than may be asked", {{}, {}, "1001"}, {{}, BadLines}},
        {"a line count past any integer", {{}, {}, "99999999999"}, {{}, BadLines}},
        {"a line count that is no number", {{}, {}, "two"}, {{}, BadLines}},
        {"an empty line count", {{}, {}, ""}, {{}, BadLines}},
        {"the newest two at the bottom",
         {{}, {}, "2", "bottom"},
         {{"", 1920, 1080, 2, ViewPlace::Bottom}, None}},
        {"at the top, as without a place", {{}, {}, {}, "top"}, {window, None}},
        {"a place in capitals", {{}, {}, {}, "Bottom"}, {{}, BadPlace}},
        {"an empty place", {{}, {}, {}, ""}, {{}, BadPlace}},
        {"a missing file", {"Podium"}, {{}, UnknownConfig}},
        {"an empty name", {""}, {{}, UnknownConfig}},
        {"a path up the tree", {"../data/VIP"}, {{}, UnknownConfig}},
        {"a folder separator", {"sub/VIP"}, {{}, UnknownConfig}},
        {"another file of the folder", {"secret.txt"}, {{}, UnknownConfig}},
        {"a zero byte", {std::string_view("VIP\0", 4)}, {{}, UnknownConfig}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CViewRequestResult result = ReadViewRequest(c.query, folder.Path());
        EXPECT_EQ(result.error, c.expected.error);
        // The request is compared only on success. In the refused cases the {} in the table just
        // fills the place and expects nothing.
        if (c.expected.error == None) {
            EXPECT_EQ(result.request, c.expected.request);
        }
    }
}

} // namespace
