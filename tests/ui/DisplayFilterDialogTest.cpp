// The presentation filters dialog: OK, a refused row, Cancel and empty rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "config/IniStore.h"
#include "support/LanguageScope.h"
#include "support/ModalDriver.h"
#include "support/SettingsSandbox.h"
#include "ui/DlgDisplayFilter.h"
#include "ui/UserPrompts.h"

namespace {

class DisplayFilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override { UserPrompts::ResetTestState(); }
    void TearDown() override { UserPrompts::ResetTestState(); }

    // Opens the dialog, types the six fields (row by row: detectors, passes) and presses OK.
    std::unique_ptr<CDlgDisplayFilter> OkWith(const std::array<const char*, 6>& texts) {
        // Shown with show() and not run modally, so the caller gets the dialog back after OK and
        // can look at it whether it closed or stayed open.
        auto dialog = std::make_unique<CDlgDisplayFilter>(filter);
        dialog->show();
        for (int i = 0; i < 6; ++i) {
            Edit(*dialog, i)->setText(texts[i]);
        }
        Control<QPushButton>(dialog.get(), "button1")->click();
        return dialog;
    }
    // Even indexes are detectors and odd ones passes, so index 3 is the passes field of the second
    // row.
    static QLineEdit* Edit(CDlgDisplayFilter& dialog, int index) {
        return Control<QLineEdit>(&dialog, QString("edit%1").arg(CDlgDisplayFilter::kFirstEditId + index));
    }
    // The default tells a key that was never written from one stored empty.
    std::string Stored() { return ReadIniString("Filters", "AllRacesFilterString", "<missing>"); }

    SettingsSandbox sandbox;
    CDetectionFilters filter;
};

TEST_F(DisplayFilterDialogTest, OkStoresTheRowsAndReopensThemMovedUp) {
    // The first row is empty and is dropped, the other two move up, and the reversed range "7-5"
    // becomes "5-7".
    auto dialog = OkWith({"", "", "20,21", "1,2,5-7", "30", "7-5"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // \xA4 stands between a row's detectors and its passes, and a backslash between rows. The
    // literals are split because a hex escape takes in every hex digit that follows: "\xA41" would
    // be read as one escape.
    EXPECT_EQ(Stored(), "20,21\xA4"
                        "1,2,5-7\\30\xA4"
                        "5-7");

    CDlgDisplayFilter reopened(filter);
    EXPECT_EQ(Edit(reopened, 0)->text(), "20,21");
    EXPECT_EQ(Edit(reopened, 1)->text(), "1,2,5-7");
    EXPECT_EQ(Edit(reopened, 2)->text(), "30");
    EXPECT_EQ(Edit(reopened, 3)->text(), "5-7");
    EXPECT_EQ(Edit(reopened, 4)->text(), "");
}

TEST_F(DisplayFilterDialogTest, ARefusedRowKeepsTheDialogOpenAndChangesNothing) {
    // The same filter is put in memory and in the file, so a change to either one shows.
    filter.FromString("9");
    WriteIniString("Filters", "AllRacesFilterString", "9");
    const std::string before = ReadFileText(sandbox.IniPath());
    // The fourth case has passes without a detector, so the focus goes to the empty detector
    // field, 2, and not to the passes typed in 3. In the last case the first two rows are valid, a
    // detector without passes included, yet the bad third row keeps them from being stored.
    const struct {
        std::array<const char*, 6> texts;
        const char* message;
        int focused;
    } cases[] = {
        {{"20", "5 - 7", "", "", "", ""}, "Invalid number of pass", 1},
        {{"20", "-3", "", "", "", ""}, "Invalid number of pass", 1},
        {{"20", "1;2", "", "", "", ""}, "Unexpected characters in pass numbers", 1},
        {{"", "", "", "4", "", ""}, "Detector is empty", 2},
        {{"20", "1", "21", "", "22", "x"}, "Unexpected characters in pass numbers", 5},
    };
    LanguageScope english(Language::English);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto dialog = OkWith(c.texts);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_FALSE(UserPrompts::ShownMessages().empty());
        // Messages add up over the cases, so the latest one belongs to this case.
        EXPECT_EQ(UserPrompts::ShownMessages().back().text, c.message);
        EXPECT_EQ(UserPrompts::ShownMessages().back().caption, "Brevane");
        EXPECT_EQ(dialog->focusWidget(), Edit(*dialog, c.focused));
        // The refused text stays in its field to be corrected.
        EXPECT_EQ(Edit(*dialog, c.focused)->text(), c.texts[c.focused]);
        EXPECT_EQ(filter.ToString(), "9");
    }
    EXPECT_EQ(ReadFileText(sandbox.IniPath()), before);
}

TEST_F(DisplayFilterDialogTest, CancelLeavesTheFilterAndTheSettingsFileAsTheyWere) {
    filter.FromString("20\xA4"
                      "1");
    WriteIniString("Filters", "AllRacesFilterString",
                   "20\xA4"
                   "1");
    const std::string before = ReadFileText(sandbox.IniPath());
    CDlgDisplayFilter dialog(filter);
    dialog.show();
    Edit(dialog, 0)->setText("30");
    // With "30" above, these edits would give a different filter if Cancel took them.
    Edit(dialog, 1)->setText("");
    Control<QPushButton>(&dialog, "button2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(filter.ToString(), "20\xA4"
                                 "1");
    EXPECT_EQ(ReadFileText(sandbox.IniPath()), before);
}

TEST_F(DisplayFilterDialogTest, EmptyRowsDisplayEveryDetection) {
    filter.FromString("20");
    // The returned dialog is not kept; only what OK stored matters here.
    OkWith({"", "", "", "", "", ""});
    // Empty, not "<missing>": OK does write the key when all rows are blank.
    EXPECT_EQ(Stored(), "");
    // "31" is not in the former filter "20", so it passes only because that filter was replaced.
    EXPECT_TRUE(filter.IsDisplayed("31", 4));
}

TEST_F(DisplayFilterDialogTest, FrenchTemplateTexts) {
    LanguageScope french(Language::French);
    CDlgDisplayFilter dialog(filter);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Filtres de présentation"));
    EXPECT_EQ(Control<QPushButton>(&dialog, "button2")->text(), "Annuler");
    // Passes without a detector are refused, this time to get the message in French; it can still
    // be read after the dialog is gone.
    OkWith({"", "4", "", "", "", ""});
    ASSERT_FALSE(UserPrompts::ShownMessages().empty());
    EXPECT_EQ(UserPrompts::ShownMessages().back().text, QString::fromUtf8("Détecteur non spécifié"));
}

} // namespace
