#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileStamp.h"

class DibImage;

// The sponsor band's pictures, shown in turn, each for the same number of seconds. A picture is
// decoded once and kept while its file stays the same, so that a switch costs no decode; which
// one shows follows the monotonic clock alone (moved along by a skip), so every paint agrees.
// One picture behaves as the single sponsor image always did: decoded when its name is given,
// never looked at again.
class CSponsorPictures {
public:
    // The pictures to show, Windows-1252 file names in order, each for `seconds` (below 1 counts
    // as 1). The same names again change only the period; a changed list keeps the pictures it
    // still names and decodes the others at once. Pictures that do not decode are left out.
    void Apply(const std::vector<std::string>& files, int seconds);
    // Drops every picture (a "CLR" line, closing the window). They come back when the names change.
    void Release();

    // The picture showing at `tickMs` (MonotonicMs), none without a picture. Coming to a picture
    // of several, its file is looked at again and decoded anew when it changed.
    std::shared_ptr<const DibImage> At(std::int64_t tickMs);
    bool HasPicture() const;
    // How long from `tickMs` the picture showing then stays; none with fewer than two pictures.
    std::optional<std::int64_t> MsToNextSwitch(std::int64_t tickMs) const;

    // The next picture shows from `tickMs` on, for a whole period (the operator's "next picture
    // now"); nothing with fewer than two pictures.
    void Skip(std::int64_t tickMs);

    // Files decoded since construction.
    int Decodes() const { return m_decodes; }

private:
    struct Entry {
        std::string file;
        std::optional<FileStamp> stamp;
        std::shared_ptr<const DibImage> image;
    };

    Entry Decode(const std::string& file);
    std::vector<const Entry*> Showable() const;
    size_t ShowableIndexAt(std::int64_t tickMs, size_t count) const;

    std::vector<std::string> m_files;
    std::vector<Entry> m_entries;
    std::int64_t m_periodMs = 1000;
    // Added to the clock's ticks: skipping moves the turn along.
    std::int64_t m_shiftMs = 0;
    // The file of the picture shown last, to notice a switch.
    std::optional<std::string> m_shown;
    int m_decodes = 0;
};
