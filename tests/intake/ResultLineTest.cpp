// Line kinds by prefix, and the fixed fields of detection and result payloads.
#include "intake/ResultLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/LineKinds.h"

namespace {

// A received line is first given a kind by its prefix; detection lines are then read in one step
// by ReadDetectionLine, while payloads are cut by SplitPayload and read by ReadPayloadFields. Both
// ways fill a ResultFields, but they treat bad numbers differently: a detection line is refused as
// a whole, whereas a payload takes what digits it finds. Payload fields are handled as string
// views, so the payload text has to stay alive while they are used.
TEST(LineKindsTest, PrefixDecidesTheKind) {
    const struct {
        std::string line;
        // The whole prefix has to be there in the right case: "NFO" without its colon, "[PODIUM"
        // without its bracket and "clr" are ignored. The digit counts too, as RES:1 is a result
        // and RES:2 is not.
        LineKind kind;
    } cases[] = {
        {"NFO:8\\x", LineKind::Information},
        {"NFO", LineKind::Ignored},
        {"[STAYERS]\xA7x", LineKind::SpecialList},
        {"[PODIUM]x", LineKind::SpecialList},
        {"[PODIUM+]x", LineKind::PodiumPlusList},
        {"[PODIUM", LineKind::Ignored},
        {"kq04\\1", LineKind::Detection},
        {"kq", LineKind::Detection},
        {"RES:1 a", LineKind::Result},
        {"RES:2 a", LineKind::Ignored},
        {"POD:12 a", LineKind::PodiumEntry},
        {"CLR", LineKind::Clear},
        {"CLR and more", LineKind::Clear},
        {"clr", LineKind::Ignored},
        {"", LineKind::Ignored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ClassifyLine(c.line), c.kind);
    }
}

// Fields shared by the three layouts from the overall rank on.
const std::string kCommon = "1\\2\\3\\42\\NAME\\First\\M\\SEM\\Senior\\Club\\00:40:12\\20\\1";

// The tag fixes which fields stand before the common ones: kq04 has the pass only, kq05 adds two
// fields, and kq06 adds the race as well. A line with another version's fields fails because the
// values shift: read as kq04, the 17-field line has 12.5 where the overall rank belongs.
TEST(DetectionLineTest, LineMatchesOnlyTheLayoutOfItsVersion) {
    const struct {
        const char* name;
        std::string line;
        // Numbers must fill their field: "3x" and an empty field refuse the line, while leading
        // blanks and a sign are allowed, so " -3" gives pass -3.
        bool matches;
        int pass = 0;
        double distance = 0.0;
        std::string_view race = {};
    } cases[] = {
        {"kq04", "kq04\\3\\" + kCommon, true, 3, 0.0, ""},
        {"kq05", "kq05\\3\\12.5\\FRA\\" + kCommon, true, 3, 12.5, ""},
        {"kq06", "kq06\\3\\12.5\\FRA\\10KM\\" + kCommon, true, 3, 12.5, "10KM"},
        {"17 fields tagged kq04", "kq04\\3\\12.5\\FRA\\" + kCommon, false},
        {"17 fields tagged kq06", "kq06\\3\\12.5\\FRA\\" + kCommon, false},
        {"unknown version", "kq07\\3\\12.5\\FRA\\10KM\\" + kCommon, false},
        {"empty team",
         "kq06\\3\\12.5\\FRA\\10KM\\1\\2\\3\\42\\NAME\\First\\M\\SEM\\Senior\\\\00:40:12\\20\\1", false},
        {"field missing", "kq04\\3\\1\\2\\3\\42\\NAME\\First\\M\\SEM\\Senior\\Club\\00:40:12\\20", false},
        {"number with text after it", "kq04\\3x\\" + kCommon, false},
        {"empty number", "kq04\\\\" + kCommon, false},
        {"blanks and sign before a number", "kq04\\ -3\\" + kCommon, true, -3, 0.0, ""},
        {"anything after the status ignored", "kq04\\3\\" + kCommon + "7\\more\\fields", true, 3, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultFields fields;
        // An assertion, since the fields of a line that was wrongly refused are not worth
        // comparing; it ends the test at the first such row.
        ASSERT_EQ(ReadDetectionLine(c.line, fields), c.matches);
        if (c.matches) {
            EXPECT_EQ(fields.pass, c.pass);
            EXPECT_DOUBLE_EQ(fields.distance, c.distance);
            EXPECT_EQ(fields.race, c.race);
            // These values come from the common part, so they must be the same in every accepted
            // layout; an offset wrong by one field would show here.
            EXPECT_EQ(fields.bib, 42);
            EXPECT_EQ(fields.rankSex, 3);
            EXPECT_EQ(fields.team, "Club");
            EXPECT_EQ(fields.detector, "20");
            // In the row ending in "fields", the added text starts with 7 directly after the final
            // 1, so the status reads 17. What follows the next backslash is ignored.
            EXPECT_EQ(fields.status, c.line.ends_with("fields") ? 17 : 1);
        }
    }
}

// Each long text exceeds the width of its field and is cut, not refused.
TEST(DetectionLineTest, LongTextsAreCutToTheirWidth) {
    const std::string name(300, 'N');
    const std::string line = "kq06\\1\\1\\FRA\\10KM\\1\\1\\1\\7\\" + name + "\\F\\" + std::string(30, 'S') +
                             "\\" + std::string(30, 'C') + "\\" + std::string(60, 'L') + "\\T\\0:01\\" +
                             std::string(25, 'D') + "\\2";
    ResultFields fields;
    ASSERT_TRUE(ReadDetectionLine(line, fields));
    EXPECT_EQ(fields.lastName.size(), kTextFieldWidth);
    EXPECT_EQ(fields.sex.size(), kShortFieldWidth);
    EXPECT_EQ(fields.categoryShort.size(), kShortFieldWidth);
    EXPECT_EQ(fields.categoryLong.size(), kLongCategoryWidth);
    EXPECT_EQ(fields.detector.size(), kShortFieldWidth);
    // The status stands after all the long texts, so reading 2 shows that cutting them did not
    // shift the later fields.
    EXPECT_EQ(fields.status, 2);
}

TEST(PayloadTest, SplitKeepsInnerEmptyFieldsAndDropsAFinalEmptyOne) {
    const struct {
        std::string payload;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"a\\b\\c", {"a", "b", "c"}}, {"a\\\\c", {"a", "", "c"}}, {"a\\b\\", {"a", "b"}},
        {"a\\b\\\\", {"a", "b", ""}}, {"\\a", {"", "a"}},         {"", {}},
    };
    // Shared by all rows on purpose: each split must replace the old contents, and the final empty
    // payload has to leave the vector empty after a row that filled it. Only one empty field is
    // dropped at the end, so "a\b\\" still gives three fields.
    std::vector<std::string_view> fields;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        SplitPayload(c.payload, fields);
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(PayloadTest, ReadsTheFixedFieldsAndTheOptionalGaps) {
    // Nineteen fields, the least that can be read. The two gaps may follow as fields 20 and 21,
    // and cutting the text at its last backslash removes the status and leaves eighteen.
    const std::string fixed =
        "a\\b\\3\\12.5\\FRA\\10KM\\1\\1\\1\\42\\NAME\\First\\M\\SEM\\Senior\\Club\\00:40:12\\20\\1";
    const struct {
        const char* name;
        std::string payload;
        bool readable;
        std::string_view timeToFirst = {};
        std::string_view timeToPrevious = {};
    } cases[] = {
        {"nineteen fields", fixed, true, "", ""},
        {"with both gaps", fixed + "\\00:01:10\\00:00:05", true, "00:01:10", "00:00:05"},
        {"with the first gap only", fixed + "\\00:01:10", true, "00:01:10", ""},
        {"eighteen fields", fixed.substr(0, fixed.rfind('\\')), false},
    };
    std::vector<std::string_view> tokens;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplitPayload(c.payload, tokens);
        // Fresh for each row, so that a gap read from one payload cannot show up in the next.
        ResultFields fields;
        ASSERT_EQ(ReadPayloadFields(tokens, fields), c.readable);
        if (c.readable) {
            EXPECT_EQ(fields.pass, 3);
            EXPECT_DOUBLE_EQ(fields.distance, 12.5);
            EXPECT_EQ(fields.bib, 42);
            EXPECT_EQ(fields.status, 1);
            EXPECT_EQ(fields.race, "10KM");
            EXPECT_EQ(fields.timeToFirst, c.timeToFirst);
            EXPECT_EQ(fields.timeToPrevious, c.timeToPrevious);
        }
    }
}

TEST(PayloadTest, NumbersAreReadLeniently) {
    std::vector<std::string_view> tokens;
    // Exactly nineteen fields, nearly all of them empty: "x" stands at the pass, "7th" at the
    // overall rank and " 5 ok" at the status. Text without digits gives 0, and leading blanks and
    // trailing text are skipped, so the results are 0, 7 and 5.
    SplitPayload("\\\\x\\\\\\\\7th\\\\\\\\\\\\\\\\\\\\\\\\ 5 ok", tokens);
    ResultFields fields;
    ASSERT_TRUE(ReadPayloadFields(tokens, fields));
    EXPECT_EQ(fields.pass, 0);
    EXPECT_EQ(fields.rankOverall, 7);
    EXPECT_EQ(fields.status, 5);
    EXPECT_EQ(fields.lastName, "");
}

} // namespace
