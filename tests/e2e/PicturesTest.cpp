// Sponsor pictures and flags that would hold the program up or fill its memory, met by the running program.
#include <filesystem>

#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include "EndToEndFixture.h"
#include "XDesktop.h"
#include "support/ImageFixtures.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

// A sponsor path naming a FIFO once hung the display at start-up, before the connection began.
TEST_F(EndToEndTest, AFifoAsSponsorIsNoPictureAndHoldsNothingUp) {
    CLoopbackServer server;
    const std::string fifo = m_home.File("sponsor.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteSettings(ConnectionSection(server.Port()) +
                  "[Settings]\nLogLevel=100\n[2Mon]\nGlobal.SponsorHeight=100\n" +
                  "Global.SponsorFile=" + fifo + "\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    EXPECT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// A solid picture of one colour as a 1-bit BMP: small files for pictures of any size.
fixtures::Bytes SolidBmp(int width, int height, fixtures::BmpColor colour) {
    fixtures::BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 1;
    spec.palette = {colour, colour};
    spec.colorsUsed = 2;
    spec.pixels = fixtures::Bytes(static_cast<std::size_t>((width + 31) / 32 * 4) * height, 0);
    return fixtures::BmpBytes(spec);
}

long ResidentKb(pid_t pid) {
    const std::string status = ReadFileText("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

// Pictures take the memory they need to be drawn, not what their files claim: a 9000 x 7000
// sponsor, a 4000 x 3000 flag and a 14 KB file claiming 7500 x 7500 once kept some 900 MB resident.
// The program's resident memory with them on screen is compared with a run showing small pictures
// of the same colours.
TEST_F(EndToEndTest, PictureBombsCostTheProgramOnlyAFewMegabytes) {
    const fixtures::BmpColor magenta{255, 0, 255};
    const fixtures::BmpColor cyan{0, 255, 255};
    const fixtures::Bytes smallJpeg = fixtures::JpegBytes(fixtures::Samples::Filled(75, 75, {0, 0, 255}));
    struct Pictures {
        fixtures::Bytes sponsor;
        fixtures::Bytes flag;
        fixtures::Bytes claimingFlag;
    };
    const Pictures small{SolidBmp(90, 70, magenta), SolidBmp(40, 30, cyan), smallJpeg};
    const Pictures bombs{SolidBmp(9000, 7000, magenta), SolidBmp(4000, 3000, cyan),
                         fixtures::WithFrameSize(smallJpeg, 7500, 7500)};
    ASSERT_LT(bombs.claimingFlag.size(), 16000u);

    const auto residentKbShowing = [&](const Pictures& pictures) -> long {
        // A program folder of its own, for its own flags.
        TempFolder programFolder;
        const std::string program = programFolder.File("brevane");
        std::filesystem::copy_file(kProgram, program);
        std::filesystem::create_directory(programFolder.File("flags"));
        fixtures::WriteFile(programFolder.File("flags/BOM.jpg"), pictures.flag);
        fixtures::WriteFile(programFolder.File("flags/ZZZ.jpg"), pictures.claimingFlag);
        const std::string sponsor = m_home.File("sponsor.bmp");
        fixtures::WriteFile(sponsor, pictures.sponsor);

        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) +
                      "[Settings]\nLogLevel=100\n[2Mon]\nGlobal.Lines=2\nGlobal.SponsorHeight=150\n"
                      "Global.SponsorFile=" +
                      sponsor + "\nTopLeft.Format=\xA4$$FLAG $$LASTNAME\xA4\nTopLeft.Height=120\n");
        auto brevane = Start(program);
        if (!server.Accept(kPatience) || !WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())})) {
            ADD_FAILURE() << "no connection";
            return -1;
        }
        std::string withFlags = kResult;
        withFlags.replace(withFlags.find("FRA"), 3, "BOM");
        std::string withClaim = kResult;
        withClaim.replace(withClaim.find("FRA"), 3, "ZZZ");
        withClaim.replace(withClaim.find("\\42\\"), 4, "\\43\\");
        EXPECT_TRUE(server.Send(withClaim + "\n" + withFlags + "\n"));
        const std::string shot = std::string(BREVANE_E2E_OUTPUT) + "/picture-bombs.png";
        EXPECT_TRUE(WaitUntil(
            [&] {
                const XDesktop::Screenshot screen = XDesktop::TakeScreenshot(shot);
                return screen.Count(255, 0, 255) > 2000 && screen.Count(0, 255, 255) > 500;
            },
            kPatience))
            << "the sponsor and the flag are not both on the screen; see " << shot;
        const long resident = ResidentKb(brevane->Pid());
        EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
        return resident;
    };
    const long reference = residentKbShowing(small);
    const long withBombs = residentKbShowing(bombs);
    RecordProperty("ResidentKbSmallPictures", std::to_string(reference));
    RecordProperty("ResidentKbPictureBombs", std::to_string(withBombs));
    // Each picture is kept at two million pixels at most, 14 MB decoded and drawn; these three
    // are reduced to about a million pixels each.
    EXPECT_LT(withBombs - reference, 40 * 1024) << reference << " kB with small pictures";
}

} // namespace
