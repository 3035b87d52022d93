// Text measures for the web pages with the window's fonts, and the font files the pages load.
#include "ui/QtTextMetrics.h"

#include <functional>

#include <QFontInfo>

std::size_t CQtTextMetrics::SpecHash::operator()(const FontSpec& spec) const {
    return std::hash<std::string>{}(spec.face) ^ (static_cast<std::size_t>(spec.pixelHeight) << 8) ^
           (static_cast<std::size_t>(spec.weight) << 20);
}

CFontMetrics CQtTextMetrics::Font(const FontSpec& spec) {
    const auto found = m_fonts.find(spec);
    if (found != m_fonts.end()) {
        return found->second;
    }
    const CQtPaintCache::Font& font = m_cache.FontFor(spec);
    // The family Qt drew with: a stand-in's when the face itself is not installed.
    const QFontInfo resolved(font.font);
    // The family comes from the font Qt resolved, but the weight is the one asked for.
    const CFontFile file = FindFontFile(resolved.family(), spec.weight);
    CFontMetrics metrics{font.height, font.ascent, file.path, file.embolden};
    return m_fonts.emplace(spec, metrics).first->second;
}

int CQtTextMetrics::Width(const FontSpec& spec, std::string_view text) {
    return m_cache.TextFor(m_cache.FontFor(spec), text).width;
}
