#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/FileStamp.h"

class DibImage;

// The nation flags, "<folder>/<NATION>.jpg", decoded once and kept while their files stay the
// same. A line is drawn many times a second, so a flag is not decoded again for each drawing.
class CFlagImages {
public:
    // `folder` holds the flag files; the display uses FlagFolder().
    explicit CFlagImages(std::string folder);

    // The flag of `nation`, or none when the nation is empty or not a plain name (it comes from
    // the network and never reaches a path otherwise), or its file is missing or does not decode.
    std::shared_ptr<const DibImage> Find(std::string_view nation);

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const DibImage> image;
    };

    std::string m_folder;
    std::unordered_map<std::string, Entry> m_entries;
};

// The program folder + "/flags".
std::string FlagFolder();

// True for a nation that can name a file of the flag folder: not empty, and no "/", "\", "..",
// zero byte or control character.
bool IsPlainNation(std::string_view nation);
