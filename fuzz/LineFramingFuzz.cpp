// Arbitrary bytes as a socket stream, cut into blocks whose sizes come from the first byte. Every
// line reported keeps the framing promises, and the byte counts add up to the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "intake/LineFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t blockSize = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    CLineSplitter splitter;
    size_t framedBytes = 0;
    const auto check = [&](const FramedLine& line) {
        const std::string_view text = line.text;
        const bool framed = text.size() <= kMaxLineLength && text.size() <= line.length &&
                            text.find('\n') == std::string_view::npos &&
                            text.find('\0') == std::string_view::npos && !text.ends_with('\r');
        const bool statusFits = (line.status == FrameStatus::EmptyLine) == (line.length == 0) &&
                                (line.status == FrameStatus::TooLong) == (line.length > kMaxLineLength);
        if (!framed || !statusFits) {
            std::abort();
        }
        framedBytes += line.length + 1;
        return true;
    };
    for (size_t at = 0; at < stream.size(); at += blockSize) {
        splitter.Feed(stream.substr(at, blockSize), check);
    }
    const size_t lastFeed = stream.rfind('\n');
    if (framedBytes != (lastFeed == std::string_view::npos ? 0 : lastFeed + 1)) {
        std::abort();
    }
    return 0;
}
