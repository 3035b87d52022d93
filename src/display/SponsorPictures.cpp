// The sponsor band's pictures, each decoded once and shown in turn.
#include "display/SponsorPictures.h"

#include <algorithm>

#include "base/Windows1252.h"
#include "image/ImageLoader.h"

// Keeps one entry per named file with its stamp and decoded image, and lets the clock divided by
// the period choose among the entries that have an image. Apply sets the entries and the period,
// At hands out the current picture, and Skip changes the shift that the other clock calculations
// add. A file that does not decode keeps its entry with a null image, so naming it again in a
// changed list does not decode it again.
CSponsorPictures::Entry CSponsorPictures::Decode(const std::string& file) {
    // The configuration holds names as Windows-1252 text; the file system wants UTF-8.
    const std::string path = Cp1252ToUtf8(file);
    ++m_decodes;
    std::optional<DibImage> image = LoadImageFile(path);
    return {file, GetFileStamp(path), image ? std::make_shared<const DibImage>(std::move(*image)) : nullptr};
}

void CSponsorPictures::Apply(const std::vector<std::string>& files, int seconds) {
    m_periodMs = std::int64_t{std::max(seconds, 1)} * 1000;
    if (files == m_files) {
        return;
    }
    std::vector<Entry> entries;
    for (const std::string& file : files) {
        // Looks in the old entries, which stay in place until the new list is complete.
        const auto kept = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& entry) { return entry.file == file; });
        entries.push_back(kept != m_entries.end() ? *kept : Decode(file));
    }
    m_entries = std::move(entries);
    m_files = files;
    // Forgetting the last shown file makes the next At check the file's stamp again when there are
    // several pictures.
    m_shown.reset();
}

// m_files stays as it is, so Apply with the same names returns early and does not bring the
// pictures back.
void CSponsorPictures::Release() {
    m_entries.clear();
    m_shown.reset();
}

std::vector<const CSponsorPictures::Entry*> CSponsorPictures::Showable() const {
    std::vector<const Entry*> showable;
    for (const Entry& entry : m_entries) {
        if (entry.image) {
            showable.push_back(&entry);
        }
    }
    return showable;
}

size_t CSponsorPictures::ShowableIndexAt(std::int64_t tickMs, size_t count) const {
    // The lower bound of 0 keeps the index from going negative. The count must not be 0; At
    // returns before this when nothing is showable.
    const std::int64_t slot = std::max<std::int64_t>(tickMs + m_shiftMs, 0) / m_periodMs;
    return static_cast<size_t>(slot % static_cast<std::int64_t>(count));
}

bool CSponsorPictures::HasPicture() const {
    return !Showable().empty();
}

std::shared_ptr<const DibImage> CSponsorPictures::At(std::int64_t tickMs) {
    const std::vector<const Entry*> showable = Showable();
    if (showable.empty()) {
        return nullptr;
    }
    const Entry* entry = showable[ShowableIndexAt(tickMs, showable.size())];
    if (showable.size() > 1 && m_shown != entry->file) {
        m_shown = entry->file;
        const std::optional<FileStamp> stamp = GetFileStamp(Cp1252ToUtf8(entry->file));
        if (stamp != entry->stamp) {
            // The showable list holds const pointers into m_entries, so the entry's position is
            // worked out to reach it for writing. If the new decode fails, the entry drops out of
            // Showable, so each repeated At has one picture fewer and the calls come to an end.
            Entry& changed = m_entries[static_cast<size_t>(entry - m_entries.data())];
            changed = Decode(changed.file);
            // A picture that no longer decodes leaves the turn to the others.
            return changed.image ? changed.image : At(tickMs);
        }
    }
    return entry->image;
}

std::optional<std::int64_t> CSponsorPictures::MsToNextSwitch(std::int64_t tickMs) const {
    if (Showable().size() < 2) {
        return std::nullopt;
    }
    const std::int64_t into = std::max<std::int64_t>(tickMs + m_shiftMs, 0) % m_periodMs;
    return m_periodMs - into;
}

void CSponsorPictures::Skip(std::int64_t tickMs) {
    if (Showable().size() < 2) {
        return;
    }
    const std::int64_t slot = std::max<std::int64_t>(tickMs + m_shiftMs, 0) / m_periodMs;
    // Moves the shifted clock to the start of the next slot. With a period of 10000 and no shift,
    // tick 23000 is in slot 2; the shift becomes 7000, and 23000 + 7000 begins slot 3.
    m_shiftMs = (slot + 1) * m_periodMs - tickMs;
}
