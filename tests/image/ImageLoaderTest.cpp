#include "image/ImageLoader.h"

#include <gtest/gtest.h>

#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

namespace {

TEST(LoadImageFileTest, ChoosesTheReaderByContentNotByName) {
    TempFolder folder;
    fixtures::BmpSpec bmp;
    bmp.width = 1;
    bmp.pixels = {0, 0, 255, 0};
    const fixtures::Bytes jpeg = fixtures::JpegBytes(fixtures::Samples::Filled(8, 8, {0, 255, 0}));
    fixtures::WriteFile(folder.File("bitmap.jpg"), fixtures::BmpBytes(bmp));
    fixtures::WriteFile(folder.File("photo.bmp"), jpeg);
    fixtures::WriteFile(folder.File("short"), {'B', 'M', 0, 0});

    const std::optional<DibImage> fromBmp = LoadImageFile(folder.File("bitmap.jpg"));
    ASSERT_TRUE(fromBmp);
    EXPECT_EQ(fromBmp->PixelAt(0, 0), MakeRgb(255, 0, 0));
    const std::optional<DibImage> fromJpeg = LoadImageFile(folder.File("photo.bmp"));
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->PixelAt(0, 0), MakeRgb(0, 255, 0));

    EXPECT_FALSE(LoadImageFile(""));
    EXPECT_FALSE(LoadImageFile(folder.File("missing.bmp")));
    EXPECT_FALSE(LoadImageFile(folder.File("short")));
    EXPECT_FALSE(LoadImageFile(folder.Path()));
}

} // namespace
