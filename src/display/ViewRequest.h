#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a page asks to see: the display configuration of its screen (empty: the window's) and the
// size it is designed for, in pixels.
struct CViewRequest {
    std::string config;
    int width = 1920;
    int height = 1080;

    bool operator==(const CViewRequest&) const = default;
};

// Design sizes outside 1 to this are refused: the draw list holds 16-bit coordinates.
inline constexpr int kMaxViewSide = 8192;

enum class ViewRequestError {
    None,
    // "size" is not "<width>x<height>" within 1 to kMaxViewSide.
    BadSize,
    // "config" cannot name a file of the configuration folder, or names none.
    UnknownConfig,
};

struct CViewRequestResult {
    CViewRequest request;
    ViewRequestError error = ViewRequestError::None;
};

// Reads the page's "config" and "size" values (absent or as sent, UTF-8). A configuration is the
// file "<NAME>.mon" of `configFolder`; its name follows the rule that keeps nation flags inside
// their folder, so nothing from the network reaches a path otherwise.
CViewRequestResult ReadViewRequest(std::optional<std::string_view> config,
                                   std::optional<std::string_view> size, const std::string& configFolder);

// "<folder>/<name>.mon".
std::string ConfigFilePath(const std::string& configFolder, std::string_view name);
