#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ColorRef.h"

// The nine text positions of a result line, column by column, in the order their keys are stored.
enum class LinePosition {
    TopLeft,
    CenterLeft,
    BottomLeft,
    TopCenter,
    CenterCenter,
    BottomCenter,
    TopRight,
    CenterRight,
    BottomRight,
};

constexpr int kLinePositionCount = 9;

// "TopLeft", "CenterLeft", ...: the key prefix and the dialog's name of a position.
std::string_view LinePositionName(LinePosition position);

// One position: a template of fixed text and "$$KEYWORD" placeholders, a text size in points and
// a colour.
struct CPositionStyle {
    std::string m_format;
    std::int32_t m_height = 0;
    ColorRef m_rgb = 0;

    bool operator==(const CPositionStyle&) const = default;
};

// How the display window presents results. A plain value: copies are independent.
struct C2ndMonConfig {
    // Lines per screen. Loading raises a stored value below 1 to 1, so a loaded configuration can
    // always divide by it; the dialog keeps it within 1 to 50.
    std::int32_t m_lines = 5;
    std::string m_font = "Arial Narrow";
    std::array<CPositionStyle, kLinePositionCount> m_positions = DefaultPositions();
    // 0: no sponsor band.
    std::int32_t m_sponsorHeight = 0;
    // Empty: no sponsor image.
    std::string m_sponsorFile;
    // 0: sponsor band at the top; otherwise at the bottom.
    std::int32_t m_bSponsorBottom = 0;
    // 0 reduced, 1 maximised, n >= 2 full screen on monitor n - 1.
    std::int32_t m_displayMode = 0;

    CPositionStyle& Position(LinePosition position) { return m_positions[static_cast<int>(position)]; }
    const CPositionStyle& Position(LinePosition position) const {
        return m_positions[static_cast<int>(position)];
    }

    // Reads the 33 keys of section "2Mon" of the file (empty: the settings file). A key the file
    // lacks leaves its field as it was, and so does a missing file. Ranges are not checked, except
    // that a Lines value below 1 becomes 1.
    void LoadDisplayConfig(const std::string& file);
    // Writes the 33 keys into section "2Mon" of the file in one pass, creating the file or section
    // when missing. A failed write leaves the file as it was.
    void SaveDisplayConfig(const std::string& file) const;

    bool operator==(const C2ndMonConfig&) const = default;

    static std::array<CPositionStyle, kLinePositionCount> DefaultPositions();
};

// "r,g,b" in decimal; each number keeps its low 8 bits; text after the third number is ignored.
// Anything that does not start with three such numbers gives the fallback.
ColorRef ParseRgb(std::string_view text, ColorRef fallback);
std::string FormatRgb(ColorRef colour);

// Templates are stored between two 0xA4 bytes so that blanks at either end survive the profile
// reader, which trims values.
std::string WrapTemplate(std::string_view format);
// Drops every 0xA4 at the start and every 0xA4 at the end; inner ones and unmarked text stay.
std::string UnwrapTemplate(std::string_view text);
