#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/DrawListCanvas.h"

// Where a view with fewer rows than its layout puts them: from the top of the list area, or
// ending at its bottom (a stream's lower third).
enum class ViewPlace {
    Top,
    Bottom,
};

// What a page asks to see: the display configuration of its screen (empty: the window's), the
// size it is designed for, in pixels, how many of the newest results (0: as the window) and where
// they go, and whether over the screen's background or over nothing (the stream overlay).
struct CViewRequest {
    std::string config;
    int width = 1920;
    int height = 1080;
    int lines = 0;
    ViewPlace place = ViewPlace::Top;
    ScreenBackground background = ScreenBackground::Filled;

    bool operator==(const CViewRequest&) const = default;
};

// Design sizes outside 1 to this are refused: the draw list holds 16-bit coordinates.
inline constexpr int kMaxViewSide = 8192;
// Line counts outside 1 to this are refused; a layout shows no more rows than it has anyway.
inline constexpr int kMaxViewLines = 1000;

enum class ViewRequestError {
    None,
    // "size" is not "<width>x<height>" within 1 to kMaxViewSide.
    BadSize,
    // "lines" is not a whole number from 1 to kMaxViewLines.
    BadLines,
    // "config" cannot name a file of the configuration folder, or names none.
    UnknownConfig,
    // "place" is neither "top" nor "bottom".
    BadPlace,
};

struct CViewRequestResult {
    CViewRequest request;
    ViewRequestError error = ViewRequestError::None;
};

// What a page sends of its view: each value absent or as sent (UTF-8).
struct CViewQuery {
    std::optional<std::string_view> config = std::nullopt;
    std::optional<std::string_view> size = std::nullopt;
    std::optional<std::string_view> lines = std::nullopt;
    std::optional<std::string_view> place = std::nullopt;
};

// Reads the page's values into a view over the screen's background. A configuration is the file
// "<NAME>.mon" of `configFolder`; its name follows the rule that keeps nation flags inside their
// folder, so nothing from the network reaches a path otherwise.
CViewRequestResult ReadViewRequest(const CViewQuery& query, const std::string& configFolder);

// "<folder>/<name>.mon".
std::string ConfigFilePath(const std::string& configFolder, std::string_view name);
