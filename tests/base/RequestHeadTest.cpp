// Reading a request's head from what a client sent so far.
#include "base/RequestHead.h"

#include <gtest/gtest.h>

namespace {

// Hands request texts, many of them cut short, to the head reader and checks the state it reports,
// then the fields it fills in. Partial means that more bytes could still make an accepted head,
// Whole that the blank line has come, and Foreign and TooLarge that waiting is pointless. The
// reader is always given the two accepted starts below. The parsing of the host value is also
// tested on its own, without a request around it.
constexpr std::string_view kStarts[] = {"GET ", "POST /control/command "};

// The default limit is small so that a short generated text can exceed it; a test passes its own
// limit to compare.
CRequestHead Read(std::string_view arrived, std::size_t maxBytes = 256) {
    return ReadRequestHead(arrived, kStarts, maxBytes);
}

TEST(RequestHeadTest, WaitsForWhatTheCheckNeedsAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string_view arrived;
        HeadState state;
    };
    // The first bytes are judged as soon as they differ from both starts: "POST /con" may still
    // become the command's path, while "POST / " no longer can.
    const Case cases[] = {
        {"one byte of GET", "G", HeadState::Partial},
        {"three bytes", "GET", HeadState::Partial},
        {"the start of the remote's command", "POST /con", HeadState::Partial},
        {"a request line without its end", "GET / HTTP/1.1\r\nHost: a", HeadState::Partial},
        {"a whole head", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", HeadState::Whole},
        {"lines ended by bare line feeds", "GET / HTTP/1.1\nHost: a\n\n", HeadState::Whole},
        {"another method", "PUT / HTTP/1.1\r\n\r\n", HeadState::Foreign},
        {"a POST elsewhere", "POST / HTTP/1.1\r\n\r\n", HeadState::Foreign},
        {"lower case", "get / HTTP/1.1\r\n\r\n", HeadState::Foreign},
        {"TLS", "\x16\x03\x01", HeadState::Foreign},
        {"a chunked body", "POST /control/command HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         HeadState::Foreign},
        {"a length that is not one", "POST /control/command HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
         HeadState::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.arrived).state, c.state);
    }
    // This is 305 bytes without a blank line: over the limit of 256 it is TooLarge, under 1024 it
    // is only Partial.
    const std::string longHead = "GET /" + std::string(300, 'a');
    EXPECT_EQ(Read(longHead).state, HeadState::TooLarge);
    EXPECT_EQ(Read(longHead, 1024).state, HeadState::Partial);
    // The end past the limit does not count.
    EXPECT_EQ(Read(longHead + " HTTP/1.1\r\n\r\n").state, HeadState::TooLarge);
}

TEST(RequestHeadTest, ReadsTheHostTheCloseAndTheBody) {
    const CRequestHead post = Read(
        "POST /control/command HTTP/1.1\r\nHOST: Timing-PC.:7932\r\ncontent-length: 12\r\n\r\n{\"token\"");
    // Header names match in any case, and the value loses its port and final dot and is lowered:
    // "Timing-PC.:7932" becomes "timing-pc".
    EXPECT_EQ(post.host, "timing-pc");
    // The size is the announced length; only 8 of the 12 bytes have arrived here.
    EXPECT_EQ(post.bodySize, 12u);
    EXPECT_FALSE(post.closeAfter);
    EXPECT_FALSE(post.badHost);

    struct Case {
        const char* name;
        std::string_view headers;
        bool closeAfter;
    };
    // The version sets the default: 1.1 stays open unless a close token is listed, 1.0 closes
    // unless keep-alive is asked for.
    const Case closes[] = {
        {"HTTP/1.1", "GET / HTTP/1.1\r\n\r\n", false},
        {"HTTP/1.1 asking to close", "GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", true},
        {"among other tokens", "GET / HTTP/1.1\r\nConnection: TE, close\r\n\r\n", true},
        {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", true},
        {"HTTP/1.0 keeping alive", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false},
    };
    for (const Case& c : closes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.headers).closeAfter, c.closeAfter);
    }
    EXPECT_TRUE(Read("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n").badHost);
    EXPECT_TRUE(Read("GET / HTTP/1.1\r\nHost: a b\r\n\r\n").badHost);
    // The head is 16 + 9 + 2 = 27 bytes, blank line included; the request that follows it is not
    // counted.
    EXPECT_EQ(Read("GET / HTTP/1.1\r\nHost: a\r\n\r\nGET /next").size, 27u);
}

TEST(RequestHeadTest, HostOfHeaderDropsThePortAndRefusesWhatIsNoHost) {
    // An empty result means refused. IPv6 addresses keep their brackets, and "a:b" fails because
    // its port is not a number.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"127.0.0.1:7932", "127.0.0.1"},
        {"Scores.Example.org", "scores.example.org"},
        {"localhost.", "localhost"},
        {"[::1]:80", "[::1]"},
        {"[fe80::1]", "[fe80::1]"},
        {"a:b", ""},
        {"[::1", ""},
        {"[::1]x", ""},
        {"evil.com/x", ""},
        {"", ""},
        {":80", ""},
        {"a..b", ""},
        {".....", ""},
        {".a", ""},
    };
    for (const auto& [value, host] : cases) {
        SCOPED_TRACE(std::string(value));
        EXPECT_EQ(HostOfHeader(value), host);
    }
}

} // namespace
