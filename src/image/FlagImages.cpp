// The nation flags, decoded once and kept while their files stay the same.
#include "image/FlagImages.h"

#include <algorithm>

#include "config/FileLocations.h"
#include "image/ImageLoader.h"

// Keeps one entry per nation and checks the file's stamp at each Find, so a changed file is
// decoded again and a missing one loses its entry.
CFlagImages::CFlagImages(std::string folder) : m_folder(std::move(folder)) {}

std::shared_ptr<const DibImage> CFlagImages::Find(std::string_view nation) {
    if (!IsPlainNation(nation)) {
        return nullptr;
    }
    const std::string key(nation);
    const std::string path = m_folder + "/" + key + ".jpg";
    const std::optional<FileStamp> stamp = GetFileStamp(path);
    if (!stamp) {
        m_entries.erase(key);
        return nullptr;
    }
    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->second.stamp == *stamp) {
        return found->second.image;
    }
    std::optional<DibImage> loaded = LoadImageFile(path);
    // A file that fails to decode is stored too, with a null image, so it is not tried again until
    // its stamp changes.
    Entry entry{*stamp, loaded ? std::make_shared<const DibImage>(std::move(*loaded)) : nullptr};
    return m_entries.insert_or_assign(key, std::move(entry)).first->second.image;
}

std::string FlagFolder() {
    return GetProgramFolder() + "/flags";
}

bool IsPlainNation(std::string_view nation) {
    if (nation.empty() || nation.find("..") != std::string_view::npos) {
        return false;
    }
    return std::none_of(nation.begin(), nation.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters, refusing names with non-ASCII letters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}
