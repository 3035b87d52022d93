// Dialog units turned into pixels by their font, also when the face is missing.
#include "ui/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

// With base 7 x 13, 366 units are 366 * 7 / 4 = 640.5, so 641 pixels, and 290 units are 290 * 13 /
// 8 = 471.25, so 471.
TEST(DialogUnitsTest, UnitsScaleByAQuarterOfTheWidthAndAnEighthOfTheHeightRounded) {
    struct Case {
        CDialogBaseUnits base;
        QRect units;
        QRect pixels;
    } cases[] = {
        // The display window's template with Verdana 8 at 96 dpi on the system it was drawn for.
        {{7, 13}, QRect(0, 0, 366, 290), QRect(0, 0, 641, 471)},
        {{7, 13}, QRect(352, 3, 12, 12), QRect(616, 5, 21, 20)},
        {{6, 12}, QRect(1, 1, 2, 2), QRect(2, 2, 3, 3)},
        {{8, 16}, QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.x << "x" << c.base.y);
        EXPECT_EQ(DialogUnitsToPixels(c.units, c.base), c.pixels);
    }
}

TEST(DialogUnitsTest, AMissingFaceStillGivesUsableUnits) {
    const CDialogBaseUnits base = DialogBaseUnits(DialogFont("No Such Face 123", 8, 96));
    // Above 3 and 8, one unit is at least one pixel.
    EXPECT_GT(base.x, 3);
    EXPECT_GT(base.y, 8);
}

} // namespace
