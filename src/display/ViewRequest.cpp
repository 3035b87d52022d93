// What a page asks to see, read from its address: configuration, size, lines and place.
#include "display/ViewRequest.h"

#include <charconv>

#include "image/FlagImages.h"
#include "platform/FileStamp.h"

namespace {

// A file name of the folder, never a long one: names come from the network.
constexpr std::size_t kMaxConfigName = 120;

// A whole number within 1 to `largest`, with nothing before or after it.
std::optional<int> ReadCount(std::string_view text, int largest) {
    // from_chars skips no blanks and takes no plus sign, and it reports a number too large for int
    // as an error. Comparing `end` with the end of the text refuses trailing characters, such as
    // "12px".
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > largest) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Joins the parts without checking them; ReadViewRequest tests the name's length and form before
// it calls this.
std::string ConfigFilePath(const std::string& configFolder, std::string_view name) {
    return configFolder + "/" + std::string(name) + ".mon";
}

// Values that are absent keep the defaults of CViewRequest. The first bad value ends the reading,
// and the request then still holds what was read before it, so look at the error before using the
// request.
CViewRequestResult ReadViewRequest(const CViewQuery& query, const std::string& configFolder) {
    CViewRequestResult result;
    if (query.size) {
        const std::string_view size = *query.size;
        const std::size_t cross = size.find('x');
        // Splits at the first "x": "1920x1080" gives 1920 and 1080, while "1920x1080x2" leaves
        // "1080x2" for the height, which ReadCount refuses. Without an "x" both sides stay empty
        // and the size is bad.
        const std::optional<int> width =
            cross == std::string_view::npos ? std::nullopt : ReadCount(size.substr(0, cross), kMaxViewSide);
        const std::optional<int> height =
            cross == std::string_view::npos ? std::nullopt : ReadCount(size.substr(cross + 1), kMaxViewSide);
        if (!width || !height) {
            result.error = ViewRequestError::BadSize;
            return result;
        }
        result.request.width = *width;
        result.request.height = *height;
    }
    if (query.lines) {
        const std::optional<int> lines = ReadCount(*query.lines, kMaxViewLines);
        if (!lines) {
            result.error = ViewRequestError::BadLines;
            return result;
        }
        result.request.lines = *lines;
    }
    if (query.place) {
        if (*query.place != "top" && *query.place != "bottom") {
            result.error = ViewRequestError::BadPlace;
            return result;
        }
        result.request.place = *query.place == "bottom" ? ViewPlace::Bottom : ViewPlace::Top;
    }
    if (query.config) {
        const std::string_view config = *query.config;
        // The order matters: the name must pass the length and form tests before a path is built
        // from it and the file system is asked.
        if (config.size() > kMaxConfigName || !IsPlainNation(config) ||
            !GetFileStamp(ConfigFilePath(configFolder, config))) {
            result.error = ViewRequestError::UnknownConfig;
            return result;
        }
        result.request.config = std::string(config);
    }
    return result;
}
