// The received stream framed into lines whatever the block sizes, overlong lines dropped.
#include "intake/LineFraming.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Streams are cut into blocks, fed to CLineSplitter, and each reported line is recorded as an
// Event to compare with the expected list. The same stream must give the same events for every
// block size, which shows that the splitter carries unfinished lines from one Feed to the next.
// The last test drives the splitter directly, to check the callback's stop request and Reset.
struct Event {
    FrameStatus status;
    std::string text;
    // Counts the bytes before the line feed as received, not those left in the text: "kq04\r\r\n"
    // has a text of 4 bytes and a length of 6, and "ab\0cd\r\n" has 2 and 6.
    size_t length;
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this function by argument lookup and uses it to show events readably when a
// comparison fails.
void PrintTo(const Event& e, std::ostream* os) {
    *os << "{" << static_cast<int>(e.status) << ", \"" << e.text << "\", " << e.length << "}";
}

// Feeds the stream in blocks of the given size and records every line.
std::vector<Event> Split(const std::string& stream, size_t blockSize) {
    CLineSplitter splitter;
    std::vector<Event> events;
    // The block size must not be zero, or the loop would not advance. The last block may be
    // shorter, since substr stops at the end of the stream.
    for (size_t at = 0; at < stream.size(); at += blockSize) {
        splitter.Feed(std::string_view(stream).substr(at, blockSize), [&](const FramedLine& line) {
            events.push_back({line.status, std::string(line.text), line.length});
            return true;
        });
    }
    return events;
}

using namespace std::string_literals;

struct FramingCase {
    const char* name;
    // A std::string, so that zero bytes can be part of the stream; rows containing them need the s
    // suffix, because a plain literal would end at the first one.
    std::string stream;
    std::vector<Event> events;
};

TEST(LineSplitterTest, AppliesTheFramingRulesWhateverTheBlockSize) {
    const std::string longest(kMaxLineLength, 'x');
    const FramingCase cases[] = {
        {"bare line feed", "a\nb\n", {{FrameStatus::Line, "a", 1}, {FrameStatus::Line, "b", 1}}},
        {"every trailing CR removed", "kq04\r\r\n", {{FrameStatus::Line, "kq04", 6}}},
        {"CR inside a line stays", "a\rb\r\n", {{FrameStatus::Line, "a\rb", 4}}},
        {"CR LF alone is an empty text, not an end", "\r\n", {{FrameStatus::Line, "", 1}}},
        {"LF alone asks to end",
         "\nNext\n",
         {{FrameStatus::EmptyLine, "", 0}, {FrameStatus::Line, "Next", 4}}},
        {"zero byte ends the text", "ab\0cd\r\n"s, {{FrameStatus::Line, "ab", 6}}},
        {"zero byte first", "\0x\n"s, {{FrameStatus::Line, "", 2}}},
        {"CR before a zero byte removed", "ab\r\0cd\n"s, {{FrameStatus::Line, "ab", 6}}},
        {"unfinished line waits", "done\nhalf", {{FrameStatus::Line, "done", 4}}},
        {"longest line whole", longest + "\n", {{FrameStatus::Line, longest, kMaxLineLength}}},
        {"one byte too long",
         longest + "y\nok\n",
         {{FrameStatus::TooLong, "", kMaxLineLength + 1}, {FrameStatus::Line, "ok", 2}}},
    };
    for (const auto& c : cases) {
        // Blocks of one byte separate every CR from its LF, blocks of three cut at shifting
        // places, and the last size delivers the whole stream in one call.
        for (size_t blockSize : {size_t{1}, size_t{3}, size_t{4096}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
            EXPECT_EQ(Split(c.stream, blockSize), c.events);
        }
    }
}

TEST(LineSplitterTest, DropsAMegabyteLineAndReadsTheNextLine) {
    const std::string huge(1 << 20, 'R');
    const std::string stream = "first\n" + huge + "\r\nRES:1 next\r\n";
    const std::vector<Event> expected = {
        {FrameStatus::Line, "first", 5},
        {FrameStatus::TooLong, "", huge.size() + 1},
        {FrameStatus::Line, "RES:1 next", 11},
    };
    EXPECT_EQ(Split(stream, 4096), expected);
    EXPECT_EQ(Split(stream, stream.size()), expected);
}

TEST(LineSplitterTest, StopsWhenAskedAndStartsAfreshAfterReset) {
    CLineSplitter splitter;
    std::vector<std::string> lines;
    const auto collectUntilEmpty = [&](const FramedLine& line) {
        if (line.status == FrameStatus::EmptyLine) {
            return false;
        }
        lines.emplace_back(line.text);
        return true;
    };
    // Returning false from the callback ends the feed, and the rest of that block is discarded:
    // "lost" is not reported by later feeds either.
    EXPECT_FALSE(splitter.Feed("a\n\nlost\n", collectUntilEmpty));
    EXPECT_TRUE(splitter.Feed("par", collectUntilEmpty));
    // Without the reset, the waiting "par" would be joined to the next block and give "parb".
    splitter.Reset();
    EXPECT_TRUE(splitter.Feed("b\n", collectUntilEmpty));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

} // namespace
