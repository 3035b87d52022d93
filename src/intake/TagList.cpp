// A decoded result's keyword and value pairs, all texts in one buffer.
#include "intake/TagList.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Stores the pairs as offset triples over one shared character buffer and answers lookups by
// cutting views out of it. GrowText alone allocates the buffer; Reserve, the copy constructor and
// the header's Append go through it. Offsets, unlike pointers, stay right when the buffer moves,
// so entries are copied as they are. Views handed out earlier do not survive such a move. Lookups
// walk the pairs in append order, and the keyword catalogue at the end is a constant table
// independent of any list.
TagList::TagList(const TagList& other) : m_entries(other.m_entries) {
    GrowText(other.m_textSize);
    if (other.m_textSize != 0) {
        std::memcpy(m_text.get(), other.m_text.get(), other.m_textSize);
    }
    m_textSize = other.m_textSize;
}

// A moved-from list is empty and usable again.
TagList::TagList(TagList&& other) noexcept
    : m_text(std::move(other.m_text)), m_textSize(std::exchange(other.m_textSize, 0)),
      m_textCapacity(std::exchange(other.m_textCapacity, 0)), m_entries(std::exchange(other.m_entries, {})) {}

// Each exchange empties the source before the target is assigned, so moving a list onto itself
// keeps its contents.
TagList& TagList::operator=(TagList&& other) noexcept {
    m_text = std::move(other.m_text);
    m_textSize = std::exchange(other.m_textSize, 0);
    m_textCapacity = std::exchange(other.m_textCapacity, 0);
    m_entries = std::exchange(other.m_entries, {});
    return *this;
}

TagList& TagList::operator=(const TagList& other) {
    if (this != &other) {
        // The copy is made first: if its allocation throws, this list is still unchanged.
        TagList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TagList::GrowText(size_t needed) {
    if (needed <= m_textCapacity) {
        return;
    }
    // Doubling keeps repeated appends cheap: from 100 bytes, a need of 120 gives 200, a need of
    // 250 gives exactly 250.
    const size_t capacity = std::max(needed, 2 * m_textCapacity);
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_textSize != 0) {
        std::memcpy(text.get(), m_text.get(), m_textSize);
    }
    m_text = std::move(text);
    m_textCapacity = capacity;
}

void TagList::Reserve(size_t pairs, size_t textBytes) {
    m_entries.reserve(m_entries.size() + pairs);
    GrowText(m_textSize + textBytes);
}

void TagList::Clear() {
    // Buffer and capacities stay, so refilling allocates only beyond the earlier size.
    m_textSize = 0;
    m_entries.clear();
}

// "SEX" with "M" appended at offset 10 is stored as {10, 13, 14}: three characters from 10, one
// from 13. The pair must be below Size(); it is not checked.
TagList::Tag TagList::operator[](size_t pair) const {
    const Entry& entry = m_entries[pair];
    const std::string_view text = Text();
    return {text.substr(entry.keyword, entry.value - entry.keyword),
            text.substr(entry.value, entry.end - entry.value)};
}

std::optional<std::string_view> TagList::Find(std::string_view keyword) const {
    for (const Tag tag : *this) {
        if (tag.keyword == keyword) {
            return tag.value;
        }
    }
    return std::nullopt;
}

bool TagList::operator==(const TagList& other) const {
    // Sizes go first because this form of std::equal would run past a shorter other list.
    return Size() == other.Size() && std::equal(begin(), end(), other.begin());
}

std::string FindTag(const TagList* tags, std::string_view keyword, std::string_view defaultValue) {
    // The default replaces an absent keyword only; a present but empty value is returned empty.
    const std::optional<std::string_view> value = tags != nullptr ? tags->Find(keyword) : std::nullopt;
    return std::string(value.value_or(defaultValue));
}

std::string_view FindTagView(const TagList& tags, std::string_view keyword) {
    return tags.Find(keyword).value_or("");
}

// "pr\xE9" is split before "c" because a hex escape would swallow the following hex digits; "g" is
// none, so "Cat\xE9gorie" stays whole.
const std::array<KeywordCatalogueRow, kKeywordCatalogueCount> kKeywordCatalogue = {{
    {"NUMBER", {"Num\xE9ro de dossard", "Bib number"}},
    {"LASTNAME", {"Nom", "Lastname"}},
    {"FIRSTNAME", {"Pr\xE9nom", "Firstname"}},
    {"IFIRSTNAME", {"Initiale Pr\xE9nom", "Firstname initial"}},
    {"NATION", {"Nationalit\xE9", "Nation"}},
    {"TEAM", {"Club", "Team"}},
    {"PASS", {"Nombre de passages", "Number of laps"}},
    {"DIST", {"Distance", "Distance"}},
    {"CLT-GAL", {"Clt G\xE9n\xE9ral", "General Rank"}},
    {"SCLT-GAL", {"Clt G\xE9n\xE9ral (court)", "General Rank (short)"}},
    {"CLT-SEX", {"Clt par sexe", "Sex Rank"}},
    {"SCLT-SEX", {"Clt par sexe (court)", "Sex Rank (short)"}},
    {"CLT-CAT", {"Clt par cat\xE9gorie", "Category Rank"}},
    {"SCLT-CAT", {"Clt par cat\xE9gorie (court)", "Category Rank (short)"}},
    {"CAT", {"Cat\xE9gorie", "Category (long)"}},
    {"SCAT", {"Cat\xE9gorie (court)", "Category (short)"}},
    {"SEX", {"Sexe", "Sex"}},
    {"TIME", {"Temps", "Time"}},
    {"DT-FIRST", {"Delta avec premier", "Time to first"}},
    {"DT-PREVIOUS",
     {"Delta avec pr\xE9"
      "c\xE9"
      "dent",
      "Time to previous"}},
    {"RACE", {"Course", "Race"}},
    {"ORG", {"Organisme", "Organization"}},
    {"DETECTOR", {"ID.D\xE9tecteur", "Detector Id."}},
    {"AVG", {"Moyenne", "Average"}},
    {"FLAG", {"Drapeau", "Flag"}},
}};

std::string_view CatalogueKeyword(size_t row) {
    return row < kKeywordCatalogue.size() ? kKeywordCatalogue[row].keyword : std::string_view{};
}

std::string_view CatalogueDescription(size_t row) {
    return row < kKeywordCatalogue.size() ? Tr(kKeywordCatalogue[row].description) : std::string_view{};
}
