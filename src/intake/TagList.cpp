#include "intake/TagList.h"

std::string& TagList::Append(std::string_view keyword, std::string_view value) {
    m_tags.push_back(Tag{std::string(keyword), std::string(value)});
    return m_tags.back().value;
}

const std::string* TagList::Find(std::string_view keyword) const {
    for (const Tag& tag : m_tags) {
        if (tag.keyword == keyword) {
            return &tag.value;
        }
    }
    return nullptr;
}

std::string FindTag(const TagList* tags, std::string_view keyword, std::string_view defaultValue) {
    const std::string* value = tags != nullptr ? tags->Find(keyword) : nullptr;
    return std::string(value != nullptr ? std::string_view(*value) : defaultValue);
}

std::string_view FindTagView(const TagList& tags, std::string_view keyword) {
    const std::string* value = tags.Find(keyword);
    return value != nullptr ? std::string_view(*value) : std::string_view{};
}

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
