// QR codes read back by a real decoder, and texts that cannot be encoded.
#include "image/QrCode.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/QrDecoder.h"
#include "support/TempFolder.h"

namespace {

// The code as a black-and-white picture file (PBM), 4 pixels a module, its quiet zone round it.
std::string WritePicture(const TempFolder& folder, const CQrCode& code) {
    constexpr int kScale = 4;
    // The quiet zone is counted in modules and lies on both sides, so it is added twice before
    // scaling.
    const int side = (code.Size() + 2 * CQrCode::kQuietZone) * kScale;
    const std::string path = folder.File("code.pbm");
    std::ofstream file(path);
    file << "P1\n" << side << ' ' << side << '\n';
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Dividing by the scale gives the module, and taking off the quiet zone makes it
            // negative in the left and top margins. `inside` is tested first, so Dark is asked
            // only about modules of the code.
            const int mx = x / kScale - CQrCode::kQuietZone;
            const int my = y / kScale - CQrCode::kQuietZone;
            const bool inside = mx >= 0 && my >= 0 && mx < code.Size() && my < code.Size();
            file << (inside && code.Dark(mx, my) ? "1 " : "0 ");
        }
        file << '\n';
    }
    // The stream is closed as the function returns, so the file is complete before the caller
    // reads it.
    return path;
}

TEST(QrCodeTest, EachCodeDecodesToExactlyItsText) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string text;
        // Modules along one side, 17 + 4 * version: 25, 29 and 37 are versions 2, 3 and 5.
        int size;
    };
    const Case cases[] = {
        {"the spectators' page", "http://192.168.1.20:7932/live", 29},
        {"a name", "http://results-pc.local:7932/live", 29},
        {"the remote with its key", "http://192.168.1.20:7932/control#0123456789abcdef0123456789abcdef", 37},
        {"bytes as they are", "http://h:1/?a=%20&b=\"c\"", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CQrCode> code = EncodeQrCode(c.text);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->Size(), c.size) << "the smallest version that holds it";
        EXPECT_EQ(DecodeQrCodes(WritePicture(folder, *code)), c.text);
    }
}

TEST(QrCodeTest, NothingIsEncodedForNoTextOrTooMuch) {
    // The largest QR code holds 2953 bytes at its lowest error correction, so 4000 cannot fit.
    EXPECT_FALSE(EncodeQrCode(""));
    EXPECT_FALSE(EncodeQrCode(std::string(4000, 'a')));
    EXPECT_TRUE(EncodeQrCode(std::string(2000, 'a')));
}

} // namespace
