// Received lines decoded into their records: keyword order, statuses, filters and bad lines.
#include "intake/ResultParser.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "intake/RaceFilters.h"
#include "support/LanguageScope.h"
#include "support/LogMessages.h"
#include "support/SettingsSandbox.h"

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Copies each tag's keyword and value into strings of its own, so that a whole record can be
// compared with one EXPECT_EQ that also covers order, count and duplicates.
Tags Pairs(const TagList& tags) {
    Tags pairs;
    for (const TagList::Tag tag : tags) {
        pairs.emplace_back(tag.keyword, tag.value);
    }
    return pairs;
}

// The nineteen fixed payload fields; "a" and "b" are not used.
const std::string kFixed =
    "a\\b\\3\\12.5\\FRA\\10KM\\1\\1\\1\\42\\NAME\\First\\M\\SEM\\Senior\\Club\\00:40:12\\20\\1";
// A line that parses in full. The nineteenth and last field, 1, is the status the parser returns,
// which is why cases built on this line expect status 1. Anything a case appends after it becomes
// optional fields.
const std::string kRes = "RES:1 " + kFixed;

class ResultParserTest : public ::testing::Test {
protected:
    // The three results of one parse kept together: the return value, the kind filled through a
    // reference and the tags filled through a pointer.
    struct Parsed {
        int status;
        std::string kind;
        TagList tags;
    };
    // Each call starts from an empty record, so nothing carries over between cases. A null
    // raceFilters parses the line without any race filter.
    static Parsed Parse(std::string_view line, const CRaceFilters* raceFilters) {
        Parsed parsed;
        parsed.status = ParseResultLine(raceFilters, line, &parsed.tags, parsed.kind);
        return parsed;
    }
    // Through the test's filters, none unless loaded.
    Parsed Parse(std::string_view line) const { return Parse(line, &m_filters); }

    // Declared before m_filters, so the sandbox exists before the filters are built and is
    // destroyed after them.
    SettingsSandbox m_sandbox;
    CRaceFilters m_filters;
};

// A kq04 line has a shorter layout but still yields all 41 pairs of a full record. Its numbers
// come in another order than the record's: 1 is the pass, 12 the overall rank, 3 the category rank
// and 0 the sex rank. What the line lacks (nation, race, distance) appears as an empty value or as
// 0.0.
TEST_F(ResultParserTest, DetectionLineGivesTheFullRecordInKeywordOrder) {
    // The CLT- values are ordinals written in the current language, so the expected "12th" holds
    // in English alone.
    LanguageScope english(Language::English);
    const Parsed parsed =
        Parse("kq04\\1\\12\\3\\0\\42\\NAME\\jean-pierre\\F\\SEF\\Senior F\\Club\\00:00:00\\20\\2");
    EXPECT_EQ(parsed.status, 2);
    EXPECT_EQ(parsed.kind, "RES");
    Tags expected = {
        {"NUMBER", "42"},       {"LASTNAME", "NAME"}, {"FIRSTNAME", "jean-pierre"},
        {"IFIRSTNAME", "J.P."}, {"NATION", ""},       {"TEAM", "Club"},
        {"RACE", ""},           {"CMD", "RES"},
    };
    // Without user fields in the line, all fifteen keywords #U01 to #U15 are still present with
    // empty values. Numbers below 10 are padded with a zero.
    for (int i = 1; i <= 15; ++i) {
        expected.push_back({(i < 10 ? "#U0" : "#U") + std::to_string(i), ""});
    }
    // PASS-1 and PASS+1 are the neighbours of pass 1. A rank of 0 gives "?th" in CLT-SEX but stays
    // "0" in SCLT-SEX. The time 00:00:00 becomes eight spaces, and each missing gap becomes five.
    const Tags rest = {
        {"ORG", ""},           {"DETECTOR", "20"},       {"PASS-1", "0"},     {"PASS+1", "2"},
        {"PASS", "1"},         {"DIST", "0.0"},          {"CLT-GAL", "12th"}, {"CLT-SEX", "?th"},
        {"CLT-CAT", "3rd"},    {"SCLT-GAL", "12"},       {"SCLT-SEX", "0"},   {"SCLT-CAT", "3"},
        {"SEX", "F"},          {"SCAT", "SEF"},          {"CAT", "Senior F"}, {"TIME", "        "},
        {"DT-FIRST", "     "}, {"DT-PREVIOUS", "     "},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Pairs(parsed.tags), expected);
}

// After the fixed fields come the two gaps, the user-field header, the user fields, the
// organisation and then the extras. An extra needs the form name:[value]: "Wind:calm" has no
// brackets and gives "?", while "Note" has no colon and gives no pair. A time is blanked when it
// is exactly 00:00:00, so 0:00:00 is kept.
TEST_F(ResultParserTest, PayloadFieldsBecomeKeywordValues) {
    // A header of #U2 creates #U01 and #U02 and no third keyword. #U3 followed by two fields takes
    // both as user fields, leaving ORG empty and #U03 absent. A header that gives no readable
    // count, such as X or #Ux, falls back to blank user keywords, and the next field is still read
    // as ORG. Byte A4 inside a user field stands for a backslash, which could not be sent as
    // itself because it separates fields.
    const struct {
        const char* name;
        std::string line;
        Tags present;
        std::vector<std::string> absent;
    } cases[] = {
        {"fixed fields",
         kRes,
         {{"NUMBER", "42"},
          {"PASS", "3"},
          {"DIST", "12.5"},
          {"RACE", "10KM"},
          {"DT-FIRST", "     "},
          {"DT-PREVIOUS", "     "},
          {"#U15", ""},
          {"ORG", ""},
          {"TIME", "00:40:12"}},
         {}},
        {"with both gaps",
         kRes + "\\00:01:10\\00:00:05",
         {{"DT-FIRST", "00:01:10"}, {"DT-PREVIOUS", "00:00:05"}},
         {}},
        {"two user fields",
         kRes + "\\\\\\#U2\\u1\\u2\\Org",
         {{"#U01", "u1"}, {"#U02", "u2"}, {"ORG", "Org"}},
         {"#U03"}},
        {"header announces more than the line holds",
         kRes + "\\\\\\#U3\\u1\\u2",
         {{"#U01", "u1"}, {"#U02", "u2"}, {"ORG", ""}},
         {"#U03"}},
        {"header without #U", kRes + "\\\\\\X\\Org", {{"#U01", ""}, {"#U15", ""}, {"ORG", "Org"}}, {"#U16"}},
        {"unreadable count", kRes + "\\\\\\#Ux\\Org", {{"#U01", ""}, {"ORG", "Org"}}, {}},
        {"backslash in a user field",
         kRes + "\\\\\\#U1\\a\xA4"
                "b",
         {{"#U01", "a\\b"}},
         {"#U02"}},
        {"extras",
         // An extra named like a fixed keyword comes first, so it is the one found.
         kRes + "\\\\\\#U0\\Org\\Meteo:[Sun]\\Wind:calm\\Note\\Empty:[]\\TIME:[late]",
         {{"Meteo", "Sun"}, {"Wind", "?"}, {"Empty", ""}, {"TIME", "late"}},
         {"Note"}},
        {"podium entry", "POD:12 " + kFixed.substr(1), {{"CMD", "POD:12"}, {"NUMBER", "42"}}, {}},
        {"whole time of zero blanked",
         "RES:1 a\\b\\1\\10\\\\\\1\\1\\1\\1\\N\\F\\M\\C\\C\\T\\00:00:00\\20\\1",
         {{"TIME", "        "}, {"DIST", "10.0"}},
         {}},
        {"short zero time kept",
         "RES:1 a\\b\\0\\0\\\\\\0\\1\\1\\1\\N\\F\\M\\C\\C\\T\\0:00:00\\20\\1",
         {{"TIME", "0:00:00"}, {"PASS-1", "-1"}, {"PASS+1", "1"}, {"CLT-GAL", ""}, {"SCLT-CAT", ""}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(parsed.status, 1);
        for (const auto& tag : c.present) {
            // The default "<absent>" tells a missing keyword from one that is present with an
            // empty value, as many expected values here are empty.
            EXPECT_EQ(FindTag(&parsed.tags, tag.first, "<absent>"), tag.second) << tag.first;
        }
        for (const auto& keyword : c.absent) {
            EXPECT_FALSE(parsed.tags.Find(keyword)) << keyword;
        }
    }
}

// A negative status does not by itself reject a line: -5 comes back with the full record, while -8
// comes back as STATUS_IDENTITY_ONLY with a shorter one. A rejected line leaves both the kind and
// the tags empty.
TEST_F(ResultParserTest, StatusAndKindByLine) {
    const struct {
        const char* name;
        std::string line;
        int status;
        std::string kind;
        // The expected size of the record: 10 + 15 = 25 pairs for identity only, where 15 are the
        // blank user keywords, and 16 more, 41 in all, for a full record.
        size_t pairs;
    } cases[] = {
        {"identity only", "RES:1 a\\b\\3\\1\\\\\\1\\1\\1\\42\\N\\F\\M\\C\\C\\T\\0:1\\20\\-8",
         STATUS_IDENTITY_ONLY, "RES", 10 + 15},
        {"status handed back", "RES:1 a\\b\\3\\1\\\\\\1\\1\\1\\42\\N\\F\\M\\C\\C\\T\\0:1\\20\\-5", -5, "RES",
         10 + 15 + 16},
        {"podium kind", "POD:3 " + kFixed, 1, "POD:3", 10 + 15 + 16},
        {"kq line of no layout", "kq04\\1", PARSE_NOT_A_RESULT, "", 0},
        {"unknown kind", "XYZ\\1", PARSE_NOT_A_RESULT, "", 0},
        {"eighteen payload fields", kRes.substr(0, kRes.rfind('\\')), PARSE_NOT_A_RESULT, "", 0},
        {"empty podium payload", "POD:3", PARSE_NOT_A_RESULT, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(parsed.status, c.status);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.tags.Size(), c.pairs);
    }
}

TEST_F(ResultParserTest, DistanceHasOneDecimalRoundedAsPrintfRoundsIt) {
    // Ties in the decimal text (12.25, 0.05) are no ties in binary; the value written must be
    // the one the C library writes.
    for (const char* distance :
         {"0", "10", "12.5", "12.25", "12.35", "0.05", "0.15", "2.675", "9.95", "99.95", "-0.04", "-12.25",
          "123456789012.34", "1000000000000000", "0.000000000000000001", "12345678901234567890.05"}) {
        SCOPED_TRACE(distance);
        // The distance goes in as the fourth payload field, and the remaining fields are fixed so
        // that the line is accepted whatever the distance is.
        const Parsed parsed = Parse(std::string("RES:1 a\\b\\1\\") + distance +
                                    "\\\\\\1\\1\\1\\1\\N\\F\\M\\C\\C\\T\\0:1\\20\\1");
        // Large enough for any finite double: the greatest has 309 digits before the point, and a
        // sign, the point, one decimal and the terminator come on top.
        char expected[400];
        // The expected text is computed by the C library at run time, so its handling of signs is
        // part of the rule too: -0.04 must come out as "-0.0".
        std::snprintf(expected, sizeof expected, "%.1f", std::strtod(distance, nullptr));
        EXPECT_EQ(FindTag(&parsed.tags, "DIST", "<absent>"), expected);
    }
}

// The fields a, b and 3 make three of the required nineteen. Comparing the whole list of messages
// also proves that the drop is logged once and that nothing else is logged.
TEST_F(ResultParserTest, ShortPayloadIsLoggedAndDropped) {
    const std::string line = "RES:1 a\\b\\3";
    EXPECT_EQ(Parse(line).status, PARSE_NOT_A_RESULT);
    EXPECT_EQ(LogMessages(m_sandbox.LogPath()),
              (std::vector<std::string>{"Result line dropped, 3 of 19 fields: " + line}));
}

// Neither a clear command, with or without words after it, nor its cut-off form "CL" may leave
// pairs behind that a caller could take for a result.
TEST_F(ResultParserTest, ClearLineIsNoResult) {
    for (const char* line : {"CLR", "CLR all now", "CL"}) {
        SCOPED_TRACE(line);
        const Parsed parsed = Parse(line);
        EXPECT_EQ(parsed.status, PARSE_NOT_A_RESULT);
        EXPECT_TRUE(parsed.tags.Empty());
    }
}

TEST_F(ResultParserTest, RaceFiltersApplyToLinesFromTheTimingSoftwareOnly) {
    // Written before LoadFilterSettings runs, since that call carries the stored filter into
    // m_filters through its hooks.
    WriteIniString("Filters", "RaceFilterString_1", "10KM|99");
    CProgramSettings().LoadFilterSettings(m_filters.LoadingHooks());
    TagList tags;
    // A pair already in the list shows that a filtered-out line neither adds to the caller's tags
    // nor clears them.
    tags.Append("KEEP", "1");
    std::string kind;
    EXPECT_EQ(ParseResultLine(&m_filters, kRes, &tags, kind), PARSE_FILTERED_OUT);
    EXPECT_EQ(tags.Size(), 1u);
    // A filtered-out line returns its code even when the caller passes no list to fill.
    EXPECT_EQ(ParseResultLine(&m_filters, kRes, nullptr, kind), PARSE_FILTERED_OUT);
    // The same line passes when no filters are given, and a podium line of the same race passes
    // although the filters are loaded.
    EXPECT_EQ(Parse(kRes, nullptr).status, 1);
    EXPECT_EQ(Parse("POD:1 " + kFixed).status, 1);
}

TEST(FormatRankTest, OrdinalsInBothLanguages) {
    // Rank 0 is written as "?". In French, rank 1 depends on the sex: "F" gives the feminine
    // ending, "M" gives "er", and anything else, a lower-case "f" included, gets the ending of the
    // other ranks. English ignores the sex but takes "th" for 11 to 13 and 111 to 113, whereas 21
    // and 101 follow their last digit. Accents are single Latin-1 bytes.
    const struct {
        int rank;
        const char* sex;
        const char* french;
        const char* english;
    } cases[] = {
        {0, "M", "?\xE8me", "?th"},       {1, "F", "1\xE8re", "1st"},       {1, "M", "1er", "1st"},
        {1, "X", "1\xE8me", "1st"},       {1, "f", "1\xE8me", "1st"},       {2, "F", "2\xE8me", "2nd"},
        {3, "M", "3\xE8me", "3rd"},       {4, "M", "4\xE8me", "4th"},       {11, "M", "11\xE8me", "11th"},
        {12, "F", "12\xE8me", "12th"},    {13, "M", "13\xE8me", "13th"},    {21, "M", "21\xE8me", "21st"},
        {22, "M", "22\xE8me", "22nd"},    {23, "M", "23\xE8me", "23rd"},    {101, "M", "101\xE8me", "101st"},
        {111, "M", "111\xE8me", "111th"}, {112, "M", "112\xE8me", "112th"}, {113, "M", "113\xE8me", "113th"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + c.sex);
        {
            // The inner block ends the French scope before the English one starts, so the two
            // never overlap.
            LanguageScope french(Language::French);
            EXPECT_EQ(FormatRank(c.rank, c.sex), c.french);
        }
        LanguageScope english(Language::English);
        EXPECT_EQ(FormatRank(c.rank, c.sex), c.english);
    }
}

TEST(MakeInitialsTest, FirstLetterOfEveryWord) {
    // Spaces and hyphens both separate words, and a double space adds no empty initial. An empty
    // name still gives ".", and a leading space is kept as " .". A name starting with # is
    // returned unchanged. ASCII letters are capitalised, but the accented byte E9 stays as it is.
    const struct {
        std::string name;
        std::string initials;
    } cases[] = {
        {"jean-pierre", "J.P."}, {"Marie  Claire", "M.C."},
        {"J.-P.", "J.P."},       {"", "."},
        {" jean", " .J."},       {"#club", "#club"},
        {"\xE9mile", "\xE9."},   {"anne marie-claude", "A.M.C."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeInitials(c.name), c.initials);
    }
}

} // namespace
