// Message boxes and choosers answered in advance by the tests, and what they showed.
#include "ui/UserPrompts.h"

#include <gtest/gtest.h>

namespace {

class UserPromptsTest : public ::testing::Test {
protected:
    // Presets and recorded messages live outside the fixture object, so they are cleared before
    // each test; otherwise one test's leftovers would answer the next.
    void SetUp() override { UserPrompts::ResetTestState(); }
};

TEST_F(UserPromptsTest, RecordsMessagesAndAnswersFromThePresetQueue) {
    using namespace UserPrompts;
    PresetAnswer(Answer::Cancel);
    EXPECT_EQ(ShowMessage(nullptr, "first", Icon::Question, Buttons::OkCancel), Answer::Cancel);
    // The single preset went to the first call, so this one gets the answer for an empty queue,
    // which is Yes for YesNo.
    EXPECT_EQ(ShowMessage(nullptr, "second", Icon::Question, Buttons::YesNo), Answer::Yes);
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].text, "first");
    EXPECT_EQ(ShownMessages()[0].caption, "Brevane");
}

TEST_F(UserPromptsTest, ChoosersWithoutPresetAreCancelled) {
    using namespace UserPrompts;
    EXPECT_TRUE(ChooseOpenFile(nullptr, "t", "", "").isEmpty());
    EXPECT_FALSE(ChooseColour(nullptr, Qt::red).has_value());
    // One preset path is enough here: the two choosers above ran before it was set.
    PresetFile("/tmp/a.mon");
    EXPECT_EQ(ChooseSaveFile(nullptr, "t", "", ""), "/tmp/a.mon");
}

} // namespace
