// Pictures scaled to a box's height and aligned in it.
#include "display/ImageFit.h"

#include <gtest/gtest.h>

namespace {

// The scale comes from the heights alone: 100 x 50 in a box 30 high becomes 60 wide, and centring
// leaves (200 - 60) / 2 = 70 on the left. 3 x 2 at 5 high is 7.5 wide, rounded to 8. 400 x 50
// becomes 240 wide and is neither shrunk nor clipped, hence the negative left edges.
TEST(FitImageTest, ScalesToTheBoxHeightAndAligns) {
    const Rect box{0, 0, 200, 30};
    const struct {
        const char* name;
        int width;
        int height;
        Rect box;
        ImageAlign align;
        Rect placed;
    } cases[] = {
        {"centred", 100, 50, box, ImageAlign::Center, {70, 0, 130, 30}},
        {"right", 100, 50, box, ImageAlign::Right, {140, 0, 200, 30}},
        {"left", 100, 50, box, ImageAlign::Left, {0, 0, 60, 30}},
        {"box away from the origin", 100, 50, {10, 5, 210, 35}, ImageAlign::Center, {80, 5, 140, 35}},
        {"rounded to the nearest pixel", 3, 2, {0, 0, 10, 5}, ImageAlign::Left, {0, 0, 8, 5}},
        {"wider than the box spreads both ways", 400, 50, box, ImageAlign::Center, {-20, 0, 220, 30}},
        {"wider than the box, right-aligned", 400, 50, box, ImageAlign::Right, {-40, 0, 200, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitImage(c.width, c.height, c.box, c.align), c.placed);
    }
    // A picture without height has no scale to compute, so the result is empty instead of a
    // rectangle.
    EXPECT_FALSE(FitImage(100, 0, box, ImageAlign::Center));
}

} // namespace
