// The tray icon and its menu under a real notification area: hiding the display, clicks, a dialog open.
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "EndToEndFixture.h"
#include "XDesktop.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

TEST_F(EndToEndTest, DisplayItemHidesTheWindowAndADoubleClickOnTheIconBringsItBack) {
    auto brevane = Start();
    const std::string icon = TrayIconWindow(*brevane);
    ASSERT_FALSE(icon.empty());
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));

    // "Afficher" is the third item.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Down Return"));
    EXPECT_TRUE(WaitUntil([&] { return !ShowsLargeWindow(*brevane); }, kPatience))
        << "the display window stayed";

    // The double-click runs the default item, which shows the display window.
    XDesktop::DoubleClick(icon, 8, 8);
    EXPECT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience))
        << "the display window did not come back";

    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// The menu opens beside the icon, so that the next click reaches the icon and never the menu's
// first item; a click on the icon while the menu is open opens it again.
TEST_F(EndToEndTest, EveryClickOnTheIconOpensTheMenuAndNoneRunsAnItem) {
    auto brevane = Start();
    const std::string icon = TrayIconWindow(*brevane);
    ASSERT_FALSE(icon.empty());
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));
    // Each opening maps a new menu window.
    std::vector<std::string> menus;
    const auto newMenuOpened = [&] {
        return WaitUntil(
            [&] {
                for (const std::string& window : MenuWindows(*brevane)) {
                    if (std::find(menus.begin(), menus.end(), window) == menus.end()) {
                        menus.push_back(window);
                        return true;
                    }
                }
                return false;
            },
            5s);
    };
    const auto click = [&](int button) {
        XDesktop::RaiseTray();
        XDesktop::Click(icon, 8, 8, button);
        const bool opened = newMenuOpened();
        // A person's next click comes a moment later, once the menu has taken the pointer.
        std::this_thread::sleep_for(300ms);
        return opened;
    };
    // The first click can go unseen when it comes just after the display window came (see
    // ChooseFromTrayMenu); it is repeated until the menu opens.
    ASSERT_TRUE(WaitUntil([&] { return click(3); }, kPatience)) << "the menu never opened";
    for (const int button : {3, 3, 1, 1}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(click(button)) << "the menu did not open";
    }
    EXPECT_TRUE(XDesktop::WindowsNamed("^Configuration affichage").empty()) << "a click ran the first item";
    XDesktop::Keys("Escape");
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

TEST_F(EndToEndTest, TheTrayMenuStaysAtHandWhileTheConnectionDialogRuns) {
    auto brevane = Start();
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));
    // "Param\xE8tres de connexion..." is the second item.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Return"));
    ASSERT_TRUE(
        WaitUntil([] { return !XDesktop::WindowsNamed("^Localisation de Sprintel").empty(); }, kPatience))
        << "no connection dialog";

    // Keys pass over a greyed item: two steps down from the top lead past the connection item to
    // "Afficher", which hides the display window.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Return"));
    EXPECT_TRUE(WaitUntil([&] { return !ShowsLargeWindow(*brevane); }, kPatience))
        << "the connection item was not greyed";
    EXPECT_FALSE(XDesktop::WindowsNamed("^Localisation de Sprintel").empty());

    // Exit ends the program with the dialog still open.
    ASSERT_TRUE(ExitThroughTrayMenu(*brevane));
    EXPECT_EQ(*brevane->WaitExit(0ms), 0);
}

} // namespace
