#pragma once

#include <unordered_map>

#include "display/TextMetrics.h"
#include "ui/FontFile.h"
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
