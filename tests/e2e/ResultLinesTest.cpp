// Lines from a TCP server on 127.0.0.1 reaching the screen and the log: results, podiums, hostile bytes.
#include <memory>

#include <gtest/gtest.h>

#include "EndToEndFixture.h"
#include "XDesktop.h"
#include "support/LoopbackServer.h"

namespace {

const std::string kCorrection =
    "kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:40\\20\\1";
const std::string kPodium0 =
    "POD:0 a\\b\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:40\\20\\2";
const std::string kPodium1 =
    "POD:1 a\\b\\1\\10.0\\BEL\\10KM\\2\\1\\1\\7\\PEETERS\\Lotte\\F\\SEF\\Senior\\RC Gent\\00:33:02\\20\\2";
const std::string kPodiumList =
    "[PODIUM]a\\b\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC "
    "Rennes\\00:31:40\\20\\2\xA7"
    "a\\b\\1\\10.0\\BEL\\10KM\\2\\1\\1\\7\\PEETERS\\Lotte\\F\\SEF\\Senior\\RC Gent\\00:33:02\\20\\2";
const std::string kRaceList = "NFO:8 10KM\\00:12:30\\5KM\\00:00:00";

TEST_F(EndToEndTest, ResultsFlowFromTheServerToTheScreenAndTheLog) {
    auto timingSoftware = std::make_unique<CLoopbackServer>();
    CLoopbackServer& server = *timingSoftware;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + kNotConnected, "Tray: " + ConnectedTip(server.Port())}));

    ASSERT_TRUE(server.Send(kResult + "\r\n" + kResult + "\n" + kCorrection + "\n"));
    ASSERT_TRUE(WaitForLogInOrder(
        {"Handling new result", "Duplicate result found", "Runner Time correction result"}));

    // The corrected line stands in the list: a man's band in the first row, with its rank in the
    // pale green of a new user's layout (about 150 pixels at the reduced window's line height).
    const std::string shot = std::string(BREVANE_E2E_OUTPUT) + "/first-results.png";
    XDesktop::Screenshot screen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = XDesktop::TakeScreenshot(shot);
            return screen.Count(0, 0, 72) > 2000 && screen.Count(152, 251, 152) > 80;
        },
        kPatience))
        << "no result band with its rank on the screen; see " << shot;

    const std::size_t podiumFrom = Log().size();
    ASSERT_TRUE(server.Send(kPodium0 + "\n" + kPodium1 + "\n" + kPodiumList + "\n" + kRaceList + "\nCLR\n"));
    EXPECT_TRUE(WaitForLogInOrder({"Clearing list due to POD:0 result", "Dealing with POD: result: [POD:0]",
                                   "Dealing with POD: result: [POD:1]"},
                                  podiumFrom));

    // The timing software stops: the connection ends and no new one is accepted.
    const std::size_t stopFrom = Log().size();
    timingSoftware.reset();
    EXPECT_TRUE(WaitForLogInOrder({"Tray: " + kNotConnected}, stopFrom));

    const auto exitTime = ExitThroughTrayMenu(*brevane);
    ASSERT_TRUE(exitTime);
    EXPECT_LT(exitTime->count(), 1000);
}

// A race name from the feed holding an escape sequence and a carriage return must not forge a line
// in a terminal that shows the log: both are written visibly.
TEST_F(EndToEndTest, ControlBytesFromTheFeedReachTheLogVisibly) {
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

    std::string forged = kResult;
    forged.replace(forged.find("10KM"), 4, "10KM\x1B[2K\r01 January 2026 - 00:00:00 : STARTING BREVANE");
    ASSERT_TRUE(server.Send(forged + "\n"));
    EXPECT_TRUE(WaitForLogInOrder(
        {"race [10KM\\x1B[2K\\x0D01 January 2026 - 00:00:00 : STARTING BREVANE]", "Handling new result"}))
        << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find('\x1B'), std::string::npos);
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

} // namespace
