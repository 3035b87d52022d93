#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest line the timing software may send, in bytes before its line feed.
inline constexpr size_t kMaxLineLength = 4095;

enum class FrameStatus {
    Line,      // a line: text is its content (possibly empty, e.g. after CR LF alone)
    EmptyLine, // a line feed with nothing before it: the sender asks to end the connection
    TooLong,   // more than kMaxLineLength bytes before the line feed: dropped whole, text empty
};

struct FramedLine {
    FrameStatus status;
    std::string_view text; // valid only during the callback
    size_t length;         // bytes received before the line feed, carriage returns and zeros included
};

// Cuts a byte stream into lines. Feed it blocks of any size, as they arrive from the socket; it
// calls onLine(const FramedLine&) for every line completed in the block and keeps the unfinished
// rest for the next block. A line feed ends a line; the text stops at the first zero byte, and
// trailing carriage returns are removed. An over-long line is dropped (a cut result line could show
// wrong values) and the splitter resynchronises at the next line feed.
//
// onLine returns true to go on, false to stop: the rest of the block is then discarded (the
// connection is about to close). Feed returns false when it was stopped.
class CLineSplitter {
public:
    CLineSplitter() { m_pending.reserve(kMaxLineLength); }

    template <class OnLine> bool Feed(std::string_view bytes, OnLine&& onLine);

    // Forgets an unfinished line, for a new connection.
    void Reset();

private:
    // Takes bytes of the current line (no line feed among them); keeps them while the line is
    // within the limit.
    void Take(std::string_view bytes);
    FramedLine Finish(std::string_view tail);

    std::string m_pending;
    size_t m_length = 0;
};

// The framing rules on one line's bytes (without its line feed): cut at the first zero byte,
// then trailing carriage returns removed.
std::string_view FrameText(std::string_view bytes);

template <class OnLine> bool CLineSplitter::Feed(std::string_view bytes, OnLine&& onLine) {
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            Take(bytes);
            return true;
        }
        const FramedLine line = Finish(bytes.substr(0, lf));
        bytes.remove_prefix(lf + 1);
        const bool goOn = onLine(line);
        m_pending.clear();
        m_length = 0;
        if (!goOn) {
            return false;
        }
    }
    return true;
}
