#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class DibImage;

// The font files and pictures that draw lists refer to, by identifier, so that a page asks for
// each one once and nothing it sends ever names a path. Identifiers are never reused.
class CDrawResources {
public:
    // The identifier of a font file, the same for every call with that path.
    std::uint16_t FontId(const std::string& path);
    // None for an identifier never given out.
    std::optional<std::string> FontPath(std::uint16_t id) const;

    // The identifier of a picture for as long as it lives; the table does not keep it alive.
    std::uint32_t ImageId(const std::shared_ptr<const DibImage>& image);
    // None once the picture is gone or for an identifier never given out.
    std::shared_ptr<const DibImage> Image(std::uint32_t id) const;

private:
    struct Picture {
        std::weak_ptr<const DibImage> image;
        std::uint32_t id = 0;
    };

    void DropExpiredImages();

    std::vector<std::string> m_fontPaths;
    std::unordered_map<const DibImage*, Picture> m_byAddress;
    std::unordered_map<std::uint32_t, std::weak_ptr<const DibImage>> m_byId;
    std::uint32_t m_nextImageId = 1;
};
