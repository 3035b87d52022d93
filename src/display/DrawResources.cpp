// The identifiers of the font files and pictures that draw lists refer to.
#include "display/DrawResources.h"

#include <algorithm>

#include "display/DrawList.h"

// Gives fonts and pictures the numbers that draw lists carry, and finds them again when asked by
// number. A font's number is its index in a list that only grows, while pictures are counted up
// from 1 and tracked through weak pointers in two maps, by address and by number.
std::uint16_t CDrawResources::FontId(const std::string& path) {
    const auto found = std::find(m_fontPaths.begin(), m_fontPaths.end(), path);
    if (found != m_fontPaths.end()) {
        return static_cast<std::uint16_t>(found - m_fontPaths.begin());
    }
    // A system holds a few dozen font files; the identifier stays below the "no file" mark.
    if (m_fontPaths.size() >= kNoFontFile) {
        return kNoFontFile;
    }
    m_fontPaths.push_back(path);
    return static_cast<std::uint16_t>(m_fontPaths.size() - 1);
}

std::optional<std::string> CDrawResources::FontPath(std::uint16_t id) const {
    // The list never exceeds 0xFFFF entries, so the "no file" mark also ends here.
    if (id >= m_fontPaths.size()) {
        return std::nullopt;
    }
    return m_fontPaths[id];
}

std::uint32_t CDrawResources::ImageId(const std::shared_ptr<const DibImage>& image) {
    const auto found = m_byAddress.find(image.get());
    // A new picture can occupy the address of a freed one. The lock shows whether the entry still
    // means this picture; if not, it gets a new number.
    if (found != m_byAddress.end() && found->second.image.lock() == image) {
        return found->second.id;
    }
    // Purging at each new registration keeps dead entries from piling up.
    DropExpiredImages();
    const std::uint32_t id = m_nextImageId++;
    m_byAddress[image.get()] = {image, id};
    m_byId[id] = image;
    return id;
}

std::shared_ptr<const DibImage> CDrawResources::Image(std::uint32_t id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second.lock();
}

void CDrawResources::DropExpiredImages() {
    std::erase_if(m_byAddress, [](const auto& entry) { return entry.second.image.expired(); });
    std::erase_if(m_byId, [](const auto& entry) { return entry.second.expired(); });
}
