// Records of keyword pairs: the first match, their order, copies, and the keyword catalogue.
#include "intake/TagList.h"

#include <gtest/gtest.h>

#include "support/LanguageScope.h"

namespace {

// TIME is appended twice with different values. The list keeps both pairs, and a search stops at
// the first, so the earlier append decides what a reader sees.
TEST(FindTagTest, ReturnsTheFirstMatchOrTheDefault) {
    TagList tags;
    tags.Append("TIME", "00:40:12");
    tags.Append("SEX", "F");
    tags.Append("TIME", "00:41:00");
    const struct {
        const char* name;
        const TagList* list;
        std::string_view keyword;
        std::string expected;
    } cases[] = {
        {"duplicated keyword gives the first value", &tags, "TIME", "00:40:12"},
        {"later keyword", &tags, "SEX", "F"},
        {"comparison is case-sensitive", &tags, "time", "-"},
        {"absent keyword", &tags, "RACE", "-"},
        {"no list", nullptr, "TIME", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindTag(c.list, c.keyword, "-"), c.expected);
        // FindTagView takes a reference, so the case without a list applies to FindTag alone. It
        // has no default either: an absent keyword gives an empty view, the same as an empty
        // value.
        if (c.list != nullptr) {
            EXPECT_EQ(FindTagView(*c.list, c.keyword), c.expected == "-" ? "" : c.expected);
        }
    }
}

TEST(FindTagTest, ListKeepsAppendOrder) {
    TagList tags;
    // Reserving room for three pairs must not count as content: the size is 2 after two appends.
    tags.Reserve(3);
    tags.Append("B", "2");
    tags.Append("A", "1");
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(tags.Size(), 2u);
    EXPECT_EQ(tags[0], (TagList::Tag{"B", "2"}));
    EXPECT_EQ(tags[1], (TagList::Tag{"A", "1"}));
}

TEST(FindTagTest, CopiesAndMovesKeepTheirOwnTexts) {
    TagList original;
    original.Append("NUMBER", "42");
    TagList copy = original;
    // Appending to the original after the copy must neither lengthen the copy nor disturb its
    // texts.
    original.Append("TIME", "00:40:12");
    EXPECT_EQ(copy.Size(), 1u);
    EXPECT_EQ(FindTagView(copy, "NUMBER"), "42");

    TagList moved = std::move(original);
    EXPECT_EQ(FindTagView(moved, "TIME"), "00:40:12");
    // A moved-from list is empty and takes new pairs.
    EXPECT_TRUE(original.Empty());
    original.Append("SEX", "F");
    EXPECT_EQ(FindTagView(original, "SEX"), "F");
    // Assignment replaces what the copy held before: its NUMBER pair gives way to the two pairs of
    // moved.
    copy = moved;
    EXPECT_EQ(copy, moved);
}

TEST(KeywordCatalogueTest, RowsGiveKeywordAndDescriptionInTheCurrentLanguage) {
    ASSERT_EQ(kKeywordCatalogue.size(), 25u);
    // Row 25 is one past the last of the 25 rows and gives empty texts instead of an out-of-range
    // read. The French text of DT-PREVIOUS is split into several literals because the letters c
    // and d would otherwise be read as further hex digits of the \xE9 escape.
    const struct {
        size_t row; // counted from 0
        std::string_view keyword;
        std::string_view french;
        std::string_view english;
    } cases[] = {
        {0, "NUMBER", "Num\xE9ro de dossard", "Bib number"},
        {10, "CLT-SEX", "Clt par sexe", "Sex Rank"},
        {19, "DT-PREVIOUS",
         "Delta avec pr\xE9"
         "c\xE9"
         "dent",
         "Time to previous"},
        {24, "FLAG", "Drapeau", "Flag"},
        {25, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(CatalogueKeyword(c.row), c.keyword);
        {
            // The description is looked up on each call in the language then in force, while the
            // keyword is the same in both.
            LanguageScope french(Language::French);
            EXPECT_EQ(CatalogueDescription(c.row), c.french);
        }
        LanguageScope english(Language::English);
        EXPECT_EQ(CatalogueDescription(c.row), c.english);
    }
}

} // namespace
