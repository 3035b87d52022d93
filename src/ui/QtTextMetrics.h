#pragma once

#include <unordered_map>

#include "display/TextMetrics.h"
#include "ui/QtPaintCache.h"

// Measures for the web pages with the fonts the window measures with, and names the font file the
// system's font configuration gives each of them, which the pages then load.
class CQtTextMetrics : public ITextMetrics {
public:
    CFontMetrics Font(const FontSpec& font) override;
    int Width(const FontSpec& font, std::string_view text) override;

private:
    struct SpecHash {
        std::size_t operator()(const FontSpec& spec) const;
    };

    CQtPaintCache m_cache;
    std::unordered_map<FontSpec, CFontMetrics, SpecHash> m_fonts;
};

// The file of the installed face of that family, weight (400, 700) and upright style, and whether
// the font configuration makes the weight by emboldening a lighter face. Empty when it offers no
// file of that family.
struct CFontFile {
    std::string path;
    bool embolden = false;
};
CFontFile FindFontFile(const QString& family, int weight);
