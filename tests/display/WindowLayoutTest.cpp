// The display window's client area shared between strip, band, list and stale mark.
#include "display/WindowLayout.h"

#include <gtest/gtest.h>

#include "support/GeometryPrinting.h"

namespace {

// Checks to the pixel how a client rectangle is divided into free area, sponsor band, list and
// stale strip. Tables of cases go through ComputeWindowLayout, and one test hands its result on to
// ContentArea with the same client, band side and handle height. The last test uses the overload
// that takes a C2ndMonConfig, where the stale strip can be switched on. Comparisons are exact, so
// a change in rounding or in an inclusive edge fails here.
struct LayoutCase {
    const char* name;
    Rect client;
    int handleHeight;
    int sponsorHeight;
    bool sponsorBottom;
    int lines;
    CWindowLayout expected;
};

TEST(WindowLayoutTest, SplitsTheClientIntoDragStripSponsorBandAndList) {
    // The band's bottom is its last row: 101 rows from 30 end at 130, and the list starts at 131.
    // The line height is rounded down, so (430 - 131) / 5 gives 59. A band at the bottom starts at
    // 1080 - 120 + 1 = 961.
    const LayoutCase cases[] = {
        {"reduced, band at the top",
         {0, 0, 500, 430},
         30,
         101,
         false,
         5,
         {{0, 30, 500, 430}, {0, 30, 500, 130}, {0, 131, 500, 430}, 59, {}}},
        {"full screen, band at the bottom",
         {0, 0, 1920, 1080},
         0,
         120,
         true,
         5,
         {{0, 0, 1920, 1080}, {0, 961, 1920, 1080}, {0, 0, 1920, 960}, 192, {}}},
        {"no band leaves a one-pixel-short empty band",
         {0, 0, 800, 600},
         0,
         0,
         false,
         10,
         {{0, 0, 800, 600}, {0, 0, 800, -1}, {0, 0, 800, 600}, 60, {}}},
        {"no drag strip",
         {0, 0, 400, 300},
         0,
         0,
         true,
         3,
         {{0, 0, 400, 300}, {0, 301, 400, 300}, {0, 0, 400, 300}, 100, {}}},
        {"tall lines stop at 255",
         {0, 0, 1920, 2160},
         0,
         0,
         false,
         2,
         {{0, 0, 1920, 2160}, {0, 0, 1920, -1}, {0, 0, 1920, 2160}, 255, {}}},
        {"band taller than the window gives no line height",
         {0, 0, 300, 200},
         30,
         400,
         false,
         5,
         {{0, 30, 300, 200}, {0, 30, 300, 429}, {0, 430, 300, 200}, 0, {}}},
        {"a line count below 1 counts as one line",
         {0, 0, 300, 200},
         0,
         0,
         false,
         0,
         {{0, 0, 300, 200}, {0, 0, 300, -1}, {0, 0, 300, 200}, 200, {}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CWindowLayout layout =
            ComputeWindowLayout(c.client, c.handleHeight, c.sponsorHeight, c.sponsorBottom, c.lines);
        EXPECT_EQ(layout.freeArea, c.expected.freeArea);
        EXPECT_EQ(layout.sponsorRect, c.expected.sponsorRect);
        EXPECT_EQ(layout.listRect, c.expected.listRect);
        EXPECT_EQ(layout.lineHeight, c.expected.lineHeight);
    }
}

TEST(WindowLayoutTest, ContentAreaGivesUpTheBandOnlyWhenItShowsAnImage) {
    const Rect client{0, 0, 1000, 800};
    struct Case {
        const char* name;
        bool image;
        bool bottom;
        int handle;
        Rect expected;
    };
    // The layout reserves 100 rows in each case; without an image ContentArea hands them back.
    // Three rows stay clear of the band: its top at 701 gives a bottom of 698, its last row 129
    // gives a top of 132.
    const Case cases[] = {
        {"no image: the band's room is content", false, true, 0, {5, 3, 990, 797}},
        {"image at the bottom", true, true, 0, {5, 3, 990, 698}},
        {"image at the top, below the drag strip", true, false, 30, {5, 132, 990, 797}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CWindowLayout layout = ComputeWindowLayout(client, c.handle, 100, c.bottom, 5);
        EXPECT_EQ(ContentArea(client, layout, c.image, c.bottom, c.handle), c.expected);
    }
}

TEST(WindowLayoutTest, TheStaleMarkTakesAStripOffTheBottomBeforeEverythingElse) {
    C2ndMonConfig config;
    config.m_sponsorHeight = 100;
    config.m_bSponsorBottom = 1;
    config.m_lines = 4;
    const Rect client{0, 0, 1920, 1080};
    const CWindowLayout without = ComputeWindowLayout(client, 0, config);
    EXPECT_EQ(without.staleRect, Rect{});
    EXPECT_EQ(without.lineHeight, 245);

    // With only this flag changed, 1080 - 27 = 1053 becomes the bottom edge for the rest: the band
    // starts at 1053 - 100 + 1 = 954, and 953 / 4 gives 238.
    config.m_bStaleMark = 1;
    const CWindowLayout with = ComputeWindowLayout(client, 0, config);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(with.staleRect, (Rect{0, 1053, 1920, 1080}));
    EXPECT_EQ(with.sponsorRect, (Rect{0, 954, 1920, 1053}));
    EXPECT_EQ(with.listRect, (Rect{0, 0, 1920, 953}));
    EXPECT_EQ(with.lineHeight, 238);
    // The information screens stop above it too.
    EXPECT_EQ(ContentArea(client, with, false, true, 0).bottom, 1050);
    EXPECT_EQ(ContentArea(client, with, true, true, 0).bottom, 951);

    // Heights 0 and 441 share the minimum of 14, and doubling 1080 does not double the strip.
    const struct {
        int freeHeight;
        int strip;
    } heights[] = {{441, 14}, {1080, 27}, {2160, 48}, {0, 14}};
    for (const auto& h : heights) {
        SCOPED_TRACE(h.freeHeight);
        EXPECT_EQ(StaleStripHeight(h.freeHeight), h.strip);
    }
}

} // namespace
