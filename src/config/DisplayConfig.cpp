#include "config/DisplayConfig.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace {

constexpr char kTemplateMark = '\xA4';

constexpr std::array<std::string_view, kLinePositionCount> kPositionNames = {
    "TopLeft",      "CenterLeft", "BottomLeft",  "TopCenter",   "CenterCenter",
    "BottomCenter", "TopRight",   "CenterRight", "BottomRight",
};

// One "%d" of scanf: optional white space, an optional sign, at least one digit. Only the low 8 bits
// of the value matter to a colour, so the value is kept modulo 256 and never overflows.
std::optional<int> ReadLowByteOfInteger(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t digitsStart = pos;
    unsigned value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = (value * 10 + static_cast<unsigned>(text[pos] - '0')) & 0xFF;
        ++pos;
    }
    if (pos == digitsStart) {
        return std::nullopt;
    }
    return static_cast<int>((negative ? 0x100 - value : value) & 0xFF);
}

} // namespace

std::string_view LinePositionName(LinePosition position) {
    return kPositionNames[static_cast<int>(position)];
}

std::array<CPositionStyle, kLinePositionCount> C2ndMonConfig::DefaultPositions() {
    return {{
        {"         $$LASTNAME $$IFIRSTNAME", 70, MakeRgb(255, 215, 0)},
        {"$$SCLT-GAL", 95, MakeRgb(152, 251, 152)},
        {"                    $$TEAM", 32, MakeRgb(255, 215, 0)},
        {"", 23, MakeRgb(255, 255, 224)},
        {"", 12, MakeRgb(255, 255, 0)},
        {"                                              $$DIST kms", 40, MakeRgb(0, 255, 0)},
        {"$$SCLT-CAT $$CAT $$SEX - $$SCLT-SEX $$SEX ", 25, MakeRgb(255, 255, 255)},
        {"$$NUMBER", 55, MakeRgb(192, 192, 192)},
        {"$$TIME", 40, MakeRgb(255, 215, 0)},
    }};
}

ColorRef ParseRgb(std::string_view text, ColorRef fallback) {
    int channels[3] = {};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') {
                return fallback;
            }
            ++pos;
        }
        const std::optional<int> channel = ReadLowByteOfInteger(text, pos);
        if (!channel) {
            return fallback;
        }
        channels[i] = *channel;
    }
    return MakeRgb(channels[0], channels[1], channels[2]);
}

std::string FormatRgb(ColorRef colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%d,%d,%d", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

std::string WrapTemplate(std::string_view format) {
    std::string marked;
    marked.reserve(format.size() + 2);
    marked += kTemplateMark;
    marked += format;
    marked += kTemplateMark;
    return marked;
}

std::string UnwrapTemplate(std::string_view text) {
    const size_t first = text.find_first_not_of(kTemplateMark);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kTemplateMark);
    return std::string(text.substr(first, last - first + 1));
}
