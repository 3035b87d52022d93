#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ColorRef.h"
#include "config/IntegerField.h"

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

// The ranges the display settings dialog accepts. Values loaded from a file are brought into them
// too: the list area is divided by the line count, and a text height is a font size in points, for
// which Qt would render images of any size asked for.
inline constexpr CIntegerRange kLinesRange{1, 50};
inline constexpr CIntegerRange kSponsorHeightRange{0, 255};
inline constexpr CIntegerRange kTextSizeRange{0, 120};
inline constexpr CIntegerRange kSponsorSecondsRange{1, 3600};
inline constexpr CIntegerRange kStaleMinutesRange{1, 120};
inline constexpr CIntegerRange kTextMarginRange{0, 200};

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
    // Lines per screen, within kLinesRange.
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

    // Keys added since the first version. A file that holds a display configuration without
    // them means what the display did before them: the values below.

    // Non-zero: the positions' sizes are those of a row of 5 lines on a 1080-pixel screen, scaled
    // to the row they are drawn in.
    std::int32_t m_bScaleTextToLine = 0;
    // Pictures shown after SponsorFile in the sponsor band, in turn, each for m_sponsorSeconds.
    std::vector<std::string> m_sponsorMoreFiles;
    std::int32_t m_sponsorSeconds = 10;
    // Non-zero: a strip along the bottom of the screen says when the results may be stale.
    std::int32_t m_bStaleMark = 0;
    // Connected but without a line for longer than this: the results may be stale.
    std::int32_t m_staleMinutes = 5;
    // Pixels kept free inside each band, left and right of its texts and flags, so that bibs and
    // times never touch its edge; scaled with the texts when they follow the row.
    std::int32_t m_textMargin = 0;
    // Non-zero: a QR code to the spectators' page, with a line saying so, in the sponsor band or
    // the bottom right corner.
    std::int32_t m_bSpectatorCode = 0;

    CPositionStyle& Position(LinePosition position) { return m_positions[static_cast<int>(position)]; }
    const CPositionStyle& Position(LinePosition position) const {
        return m_positions[static_cast<int>(position)];
    }

    // Reads section "2Mon" of the file (empty: the settings file). Of the first version's 33 keys,
    // one the file lacks leaves its field as it was; an added key the file lacks takes the value
    // above. A file that holds none of the keys (missing, or the settings file of a new user)
    // changes nothing. A line count, sponsor height, text height, sponsor time or stale time outside
    // its range becomes the nearest value inside it, with a level-0 log line naming the key.
    void LoadDisplayConfig(const std::string& file);
    // Writes every key into section "2Mon" of the file in one pass, creating the file or section
    // when missing. A failed write leaves the file as it was.
    void SaveDisplayConfig(const std::string& file) const;

    // SponsorFile and the further pictures, in the order they are shown; empty names left out.
    std::vector<std::string> SponsorFiles() const;

    bool operator==(const C2ndMonConfig&) const = default;

    static std::array<CPositionStyle, kLinePositionCount> DefaultPositions();
};

// What a user without a stored configuration starts with: the default layout, its texts
// following the line height.
C2ndMonConfig NewUserDisplayConfig();

// "r,g,b" in decimal; each number keeps its low 8 bits; text after the third number is ignored.
// Anything that does not start with three such numbers gives the fallback.
ColorRef ParseRgb(std::string_view text, ColorRef fallback);
std::string FormatRgb(ColorRef colour);

// Templates are stored between two 0xA4 bytes so that blanks at either end survive the profile
// reader, which trims values.
std::string WrapTemplate(std::string_view format);
// Drops every 0xA4 at the start and every 0xA4 at the end; inner ones and unmarked text stay.
std::string UnwrapTemplate(std::string_view text);
