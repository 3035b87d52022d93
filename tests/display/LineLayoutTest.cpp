// Templates expanded from a record, and positions drawn with or without the nation flag.
#include "display/LineLayout.h"

#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "image/FlagImages.h"
#include "support/GeometryPrinting.h"
#include "support/ImageFixtures.h"
#include "support/RecordingCanvas.h"
#include "support/ResultRecords.h"
#include "support/TempFolder.h"

namespace {

// The pairs run in record order, each over the text the earlier ones left. That order decides two
// cases: TIME before TIME-FIRST consumes the start of the longer placeholder, and the value of A
// may bring in $$B for the next pair, while a $$A brought in by B comes too late.
TEST(ExpandTemplateTest, ReplacesPlaceholdersPairByPairInRecordOrder) {
    struct Case {
        const char* name;
        const char* format;
        TagList record;
        const char* expected;
    };
    const Case cases[] = {
        {"plain placeholder", "$$NUMBER", Record({{"NUMBER", "123"}}), "123"},
        {"text around stays, blanks included", "  No $$NUMBER!", Record({{"NUMBER", "123"}}), "  No 123!"},
        {"every occurrence", "$$SEX-$$SEX", Record({{"SEX", "F"}}), "F-F"},
        {"lower case is not a placeholder", "$$number", Record({{"NUMBER", "123"}}), "$$number"},
        {"two $$ in a row leave one", "$$$$NUMBER", Record({{"NUMBER", "123"}}), "$$123"},
        {"missing keyword shown as written", "$$RACE", Record({{"NUMBER", "123"}}), "$$RACE"},
        {"empty value removes its placeholder", "[$$TEAM]", Record({{"TEAM", ""}}), "[]"},
        {"text may follow a placeholder directly", "$$DISTkms", Record({{"DIST", "42"}}), "42kms"},
        {"an earlier prefix keyword wins inside a longer placeholder", "$$TIME-FIRST",
         Record({{"TIME", "1:02"}, {"TIME-FIRST", "0:59"}}), "1:02-FIRST"},
        {"a value is expanded by the pairs after it", "$$A", Record({{"A", "<$$B>"}, {"B", "b"}}), "<b>"},
        {"a value is not expanded by the pairs before it", "$$B", Record({{"A", "a"}, {"B", "<$$A>"}}),
         "<$$A>"},
        {"empty template", "", Record({{"NUMBER", "1"}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandTemplate(c.format, &c.record), c.expected);
    }
    // With no record at all the template comes back unchanged, just as a missing keyword does.
    EXPECT_EQ(ExpandTemplate("$$NUMBER", nullptr), "$$NUMBER");
}

// The selected font is 30 high and the flags written are 60 x 40, so a flag scaled to that height
// is 45 wide. Every flag edge and text gap expected below follows from these numbers.
class DrawPositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.SelectFont({"Arial", 30, 700});
        WriteFlag("BEL", 60, 40);
    }

    void WriteFlag(const std::string& nation, int width, int height) {
        fixtures::WriteFile(folder.File(nation + ".jpg"),
                            fixtures::JpegBytes(fixtures::Samples::Filled(width, height, {0, 0, 200})));
    }

    // ASSERT cannot be used in a function that returns a value, so a wrong count is reported with
    // EXPECT and an empty list yields a blank text instead of being indexed.
    RecordedText OnlyText() const {
        const auto texts = canvas.Texts();
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? RecordedText{} : texts[0];
    }

    // The folder must stay above the flags: members are built in the order they are declared, and
    // the flags take the folder's path.
    TempFolder folder;
    CFlagImages flags{folder.Path()};
    CRecordingCanvas canvas;
    const Rect line{100, 10, 700, 110};
};

// The flag spans 100 to 145 and the text's rectangle begins at that edge. The blank between the
// two placeholders is kept as part of the text, so the name starts one blank further on.
TEST_F(DrawPositionTest, FlagTakesItsWidthFromTheSpaceHeightAndTheTextStartsAfterIt) {
    const TagList record = Record({{"NATION", "BEL"}, {"LASTNAME", "PEETERS"}});
    DrawPosition(canvas, line, "$$FLAG $$LASTNAME", &record, DT_LEFT, flags);
    const auto images = canvas.Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].destination, (Rect{100, 10, 145, 40}));
    EXPECT_EQ(images[0].source, (Rect{0, 0, 60, 40}));
    const RecordedText text = OnlyText();
    EXPECT_EQ(text.text, " PEETERS");
    EXPECT_EQ(text.rect, (Rect{145, 10, 700, 110}));
    EXPECT_EQ(text.format, DT_LEFT | DT_SINGLELINE);
}

// FRA is the flag that gives the gap its width: 45 pixels are kept free even when the record's own
// flag can't be shown, so names stay aligned from line to line. The nations tried are empty,
// without a file, with a file that is no picture, or contain separators or a control character.
TEST_F(DrawPositionTest, WithoutAUsableFlagTheGapOfTheMeasuringFlagStays) {
    WriteFlag("FRA", 60, 40);
    fixtures::WriteFile(folder.File("BAD.jpg"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    const char* nations[] = {"", "ZZZ", "BAD", "../FRA", "F/RA", "F\\RA", "FR\x01"};
    for (const char* nation : nations) {
        SCOPED_TRACE(nation);
        // Without this, texts of earlier nations would pile up and OnlyText would report more than
        // one. The font chosen in SetUp has to outlast the clearing, as the gap is still measured
        // from it.
        canvas.Clear();
        const TagList record = Record({{"NATION", nation}, {"LASTNAME", "X"}});
        DrawPosition(canvas, line, "$$FLAG$$LASTNAME", &record, DT_LEFT, flags);
        EXPECT_TRUE(canvas.Images().empty());
        EXPECT_EQ(OnlyText().rect.left, 145);
    }
    // A record without the NATION keyword behaves like one whose nation is empty.
    const TagList noNation = Record({{"LASTNAME", "X"}});
    canvas.Clear();
    DrawPosition(canvas, line, "$$FLAG$$LASTNAME", &noNation, DT_LEFT, flags);
    EXPECT_EQ(OnlyText().rect.left, 145);
}

// SetUp writes only BEL, so there is no FRA to measure and no gap to keep: the text gets the whole
// line. Both markers are removed, not just the first.
TEST_F(DrawPositionTest, WithoutEvenTheMeasuringFlagOnlyTheMarkerGoes) {
    const TagList record = Record({{"NATION", "ZZZ"}, {"LASTNAME", "X"}});
    DrawPosition(canvas, line, "$$FLAG$$LASTNAME$$FLAG", &record, DT_LEFT, flags);
    EXPECT_TRUE(canvas.Images().empty());
    EXPECT_EQ(OnlyText().text, "X");
    EXPECT_EQ(OnlyText().rect, line);
}

// The flag's place is worked out from the same alignment flags as the text's. On the right it
// starts at 700 - 45 = 655; on the centre row it spans 60 - 15 to 60 + 15; centred, it starts at
// 100 + 555 / 2 = 377 with the half pixel dropped. Only the left and right columns give up width
// to the flag.
TEST_F(DrawPositionTest, FlagSitsOnThePositionsRowAndColumn) {
    struct Case {
        const char* name;
        unsigned flags;
        Rect flagAt;
        Rect textRect;
    };
    // The line is 600 x 100; the flag box is 30 high (15 above and below the middle for the
    // centre row).
    const Case cases[] = {
        {"top right gives up the right side", DT_RIGHT, {655, 10, 700, 40}, {100, 10, 655, 110}},
        {"centre left", DT_VCENTER, {100, 45, 145, 75}, {145, 10, 700, 110}},
        {"bottom centre keeps the whole line, flag centred",
         DT_CENTER | DT_BOTTOM,
         {377, 80, 422, 110},
         line},
    };
    const TagList record = Record({{"NATION", "BEL"}, {"LASTNAME", "X"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear();
        DrawPosition(canvas, line, "$$FLAG$$LASTNAME", &record, c.flags, flags);
        ASSERT_EQ(canvas.Images().size(), 1u);
        EXPECT_EQ(canvas.Images()[0].destination, c.flagAt);
        EXPECT_EQ(OnlyText().rect, c.textRect);
    }
}

// An empty result still reaches the canvas as one DrawText call with an empty string, which is why
// OnlyText finds a text here. Code that counts texts per line depends on this.
TEST_F(DrawPositionTest, EmptyTemplateDrawsNoTextAndAFlagOnlyTemplateDrawsOnlyTheFlag) {
    const TagList record = Record({{"NATION", "BEL"}});
    DrawPosition(canvas, line, "", &record, DT_LEFT, flags);
    EXPECT_EQ(OnlyText().text, "");
    canvas.Clear();
    DrawPosition(canvas, line, "$$FLAG", &record, DT_LEFT, flags);
    EXPECT_EQ(canvas.Images().size(), 1u);
    EXPECT_EQ(OnlyText().text, "");
}

// Asking again for an unchanged file returns the very same image, so it is kept between calls. The
// file is still looked at on each Find: the new picture is 30 wide instead of 60, and once the
// file is removed the kept image is no longer handed out.
TEST(FlagImagesTest, ReloadsAFlagWhoseFileChangedAndForgetsOneThatWentAway) {
    TempFolder folder;
    CFlagImages flags(folder.Path());
    const std::string path = folder.File("BEL.jpg");
    fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(60, 40, {1, 2, 3})));
    const auto first = flags.Find("BEL");
    ASSERT_TRUE(first);
    EXPECT_EQ(flags.Find("BEL"), first);
    fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(30, 20, {1, 2, 3})));
    const auto second = flags.Find("BEL");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Width(), 30);
    std::filesystem::remove(path);
    EXPECT_FALSE(flags.Find("BEL"));
}

// A nation becomes part of a file name, so separators, double dots, control characters and DEL are
// refused. Bytes above 0x7F are accepted, as in the second case, so a check on signed characters
// must not take them for control characters.
TEST(FlagImagesTest, OnlyPlainNationsNameAFile) {
    const struct {
        const char* nation;
        bool plain;
    } cases[] = {
        {"FRA", true},  {"C\xD4T", true}, {"", false},     {"..", false},    {"A..B", false},
        {"A/B", false}, {"A\\B", false},  {"A\tB", false}, {"A\x7F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nation);
        EXPECT_EQ(IsPlainNation(c.nation), c.plain);
    }
    // The length is given explicitly because a plain string would end at the zero byte and be
    // judged as FR, which is plain.
    EXPECT_FALSE(IsPlainNation(std::string_view("FR\0A", 4)));
}

} // namespace
