// The QR code to the spectators' page on the public window, as a phone reads it: in the bottom
// right corner, or in the sponsor band when there is one.
#include <gtest/gtest.h>

#include "support/DisplayWindowFixture.h"
#include "support/ImageFixtures.h"
#include "support/QrDecoder.h"

namespace {

class SpectatorCodeTest : public DisplayWindowFixture {
protected:
    // The window's picture as a file, and what zbarimg reads from it.
    std::string Read(CDlg2ndMon& window, const std::string& name) {
        const std::string file = sandbox.Folder().File(name + ".png");
        EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString(file)));
        return DecodeQrCodes(file);
    }
};

TEST_F(SpectatorCodeTest, TheWindowShowsACodeThatReadsAsTheSpectatorsPageOnlyWhenAsked) {
    constexpr const char* kAddress = "http://192.0.2.5:7932/live";
    const std::string sponsor = sandbox.Folder().File("sponsor.jpg");
    fixtures::WriteFile(sponsor, fixtures::JpegBytes(fixtures::Samples::Filled(64, 16, {200, 30, 30})));
    auto window = MakeWindow();
    window->resize(1280, 720);
    window->show();
    window->State().SetSpectatorAddress(kAddress);
    C2ndMonConfig config = window->AppliedConfig();
    window->ApplyDisplayConfig(config);
    EXPECT_EQ(Read(*window, "off"), "") << "off by default";

    config.m_bSpectatorCode = 1;
    struct Case {
        const char* name;
        std::string sponsorFile;
        int sponsorHeight;
    };
    const Case cases[] = {
        {"in the corner", "", 0},
        {"in the sponsor band", sponsor, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.m_sponsorFile = c.sponsorFile;
        config.m_sponsorHeight = c.sponsorHeight;
        window->ApplyDisplayConfig(config);
        EXPECT_EQ(Read(*window, c.name), kAddress);
    }
    window->State().SetSpectatorAddress("");
    EXPECT_EQ(Read(*window, "no address"), "") << "the web display is off";
}

} // namespace
