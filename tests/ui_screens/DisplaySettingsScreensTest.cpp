// The display settings dialog on two monitors of the offscreen platform: the added entry, where it opens.
#include "support/DisplaySettingsFixture.h"
#include "support/LanguageScope.h"

namespace {

using Id = CDlg2ndMonConfig;

class DisplaySettingsScreensTest : public DisplaySettingsFixture {};

TEST_F(DisplaySettingsScreensTest, TwoMonitorsAddAFullScreenEntryAndKeepItsMode) {
    LanguageScope english(Language::English);
    C2ndMonConfig stored;
    // The mode is also the index in the list, so 3 selects "Full screen 2".
    stored.m_displayMode = 3;
    Open(&stored);
    EXPECT_EQ(Entries(List(Id::kDisplayId)),
              (QStringList{"Reduced", "Maximum", "Full screen", "Full screen 2"}));
    EXPECT_EQ(dialog->WorkingConfig().m_displayMode, 3);
    EXPECT_EQ(List(Id::kDisplayId)->currentIndex(), 3);
}

TEST_F(DisplaySettingsScreensTest, TheDialogIsCentredOnTheFirstMonitor) {
    Open();
    const QSize size = dialog->sizeHint();
    EXPECT_EQ(dialog->pos(), QPoint((1920 - size.width()) / 2, (1080 - size.height()) / 2));
}

} // namespace
