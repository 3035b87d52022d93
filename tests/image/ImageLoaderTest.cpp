// Pictures loaded by their content, never their name, from regular files only.
#include "image/ImageLoader.h"

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "image/BmpReader.h"
#include "image/JpegReader.h"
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

// A sponsor or flag path naming a FIFO once hung the display at start-up: opening a FIFO for
// reading waits for a writer. Every way of opening a picture refuses what is not a regular file, at
// once.
TEST(LoadImageFileTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    TempFolder folder;
    const std::string fifo = folder.File("sponsor.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::function<std::optional<DibImage>(const std::string&)> open;
    } readers[] = {
        {"LoadImageFile", LoadImageFile},
        {"ReadJpegFile", ReadJpegFile},
        {"ReadBmpFile", ReadBmpFile},
    };
    for (const auto& reader : readers) {
        for (const std::string& path : {fifo, folder.Path(), std::string("/dev/zero")}) {
            SCOPED_TRACE(std::string(reader.name) + " " + path);
            auto opened = std::async(std::launch::async, reader.open, path);
            if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "the open waits";
                // A writer releases the blocked open, so the test can end.
                ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            }
            EXPECT_FALSE(opened.get());
        }
    }
}

} // namespace
