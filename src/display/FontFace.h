#pragma once

#include <string>
#include <string_view>

// What the system's fonts offer. The Qt layer answers from the installed fonts.
class IFontCatalogue {
public:
    virtual ~IFontCatalogue() = default;
    // True when the face is installed, or when the font system stands a metric-compatible family
    // in for it (as "Liberation Sans Narrow" for "Arial Narrow"), so text keeps its designed width.
    virtual bool IsFaceAvailable(std::string_view face) const = 0;
};

// The face the display uses for `face`: itself when available or empty, otherwise "Arial".
std::string ValidateFontFace(const std::string& face, const IFontCatalogue& fonts);
