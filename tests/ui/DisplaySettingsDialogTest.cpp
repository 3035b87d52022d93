// The display settings dialog as the operator uses it, against a real display window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "config/IniStore.h"
#include "intake/RaceFilters.h"
#include "results/InfoModes.h"
#include "support/DisplaySettingsFixture.h"
#include "support/LanguageScope.h"
#include "support/ResultRecords.h"

namespace {

using Id = CDlg2ndMonConfig;

// Adds nothing to the fixture; it gives the suite its name. The tests set a control and check the
// result straight away, because the dialog answers the control's signal at once and has no
// separate step to apply an edit.
class DisplaySettingsDialogTest : public DisplaySettingsFixture {};

TEST_F(DisplaySettingsDialogTest, APositionsEditsAreStoredBeforeAnotherIsSelected) {
    Open();
    // Copied, not referenced, so that the comparison after the selection would notice a change to
    // this position.
    const CPositionStyle centerLeft = window->AppliedConfig().Position(LinePosition::CenterLeft);
    Edit(Id::kTextId)->setText("<$$NAME>");
    Edit(Id::kTextSizeId)->setText("33");
    // The answer has to be waiting before the click, which asks for the colour and uses it at
    // once.
    UserPrompts::PresetColour(QColor(200, 10, 20));
    Button(Id::kColourId)->click();

    // The position buttons have consecutive ids in the order of LinePosition, so the id is the
    // first one plus the position. Until this click the edits belong to TopLeft.
    Button(Id::kFirstPositionId + static_cast<int>(LinePosition::CenterLeft))->click();
    EXPECT_EQ(dialog->SelectedPosition(), LinePosition::CenterLeft);
    const CPositionStyle& topLeft = window->AppliedConfig().Position(LinePosition::TopLeft);
    EXPECT_EQ(topLeft.m_format, "<$$NAME>");
    EXPECT_EQ(topLeft.m_height, 33);
    EXPECT_EQ(topLeft.m_rgb, MakeRgb(200, 10, 20));
    // Selecting a position refills the text and size fields. That refill must not be taken for an
    // edit, or the values of TopLeft would be written over this position.
    EXPECT_EQ(window->AppliedConfig().Position(LinePosition::CenterLeft), centerLeft);
    EXPECT_EQ(Edit(Id::kTextId)->text(), QString::fromStdString(centerLeft.m_format));
    EXPECT_EQ(Edit(Id::kTextSizeId)->text().toInt(), centerLeft.m_height);
    // In the settings file the format stands between two 0xA4 bytes. They are not part of the
    // format, as the value in the applied settings shows.
    EXPECT_EQ(Ini("2Mon", "TopLeft.Format"), "\xA4<$$NAME>\xA4");
    EXPECT_EQ(Ini("2Mon", "TopLeft.Height"), "33");
}

TEST_F(DisplaySettingsDialogTest, RefusedNumbersAreNotAppliedAndGetTheFocusBack) {
    // The numbers lie outside the range their message names, five of them by just one: 0 for 1 to
    // 50, 256 for 0 to 255, 201 for 0 to 200. The empty text has a message of its own.
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {Id::kTextSizeId, "150", "Tapez un nombre entier compris entre 0 et 120."},
        {Id::kLinesId, "", "Tapez un nombre entier."},
        {Id::kLinesId, "0", "Tapez un nombre entier compris entre 1 et 50."},
        {Id::kSponsorHeightId, "256", "Tapez un nombre entier compris entre 0 et 255."},
        {Id::kSponsorSecondsId, "0", "Tapez un nombre entier compris entre 1 et 3600."},
        {Id::kStaleMinutesId, "121", "Tapez un nombre entier compris entre 1 et 120."},
        {Id::kTextMarginId, "201", "Tapez un nombre entier compris entre 0 et 200."},
    };
    // The same French messages are expected under both languages, so the table needs only one
    // column for them.
    for (Language language : {Language::English, Language::French}) {
        LanguageScope scope(language);
        Open();
        dialog->show();
        const C2ndMonConfig before = window->AppliedConfig();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.field << " '" << c.text << "'");
            // Clears the messages of the case before, so that the count of one below belongs to
            // this field alone.
            UserPrompts::ResetTestState();
            QLineEdit* field = Edit(c.field);
            const QString previous = field->text();
            field->setText(c.text);
            // Exactly one: moving the focus back and selecting the text must not check the field
            // again and show the message twice.
            ASSERT_EQ(UserPrompts::ShownMessages().size(), 1u);
            EXPECT_EQ(UserPrompts::ShownMessages()[0].text, c.message);
            EXPECT_EQ(UserPrompts::ShownMessages()[0].icon, UserPrompts::Icon::Exclamation);
            EXPECT_EQ(dialog->focusWidget(), field);
            // The whole refused text is selected, so the next key typed replaces it.
            EXPECT_EQ(field->selectedText(), c.text);
            EXPECT_EQ(window->AppliedConfig(), before);
            // Without this the field would stay refused and hold back the fields of the following
            // cases, whose own messages would not appear.
            field->setText(previous);
        }
    }
}

TEST_F(DisplaySettingsDialogTest, ARefusedFieldHoldsBackTheFieldsAfterIt) {
    Open();
    // The sponsor height is checked before the number of lines, so 300, above its limit of 255,
    // stops the valid 7 from being applied.
    Edit(Id::kSponsorHeightId)->setText("300");
    Edit(Id::kLinesId)->setText("7");
    EXPECT_NE(window->AppliedConfig().m_lines, 7);
    // One accepted edit applies every field again, which is how the 7 typed earlier gets through
    // without being touched.
    Edit(Id::kSponsorHeightId)->setText("40");
    EXPECT_EQ(window->AppliedConfig().m_lines, 7);
    EXPECT_EQ(window->AppliedConfig().m_sponsorHeight, 40);
}

TEST_F(DisplaySettingsDialogTest, SavedFilesEndWithMon) {
    Open();
    // The ending is added to the whole name, not put in place of another ending, so display.txt
    // becomes display.txt.mon. An ending already there counts in upper, lower or mixed case and is
    // kept as typed.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"display.txt", "display.txt.mon"},
        {"show.MON", "show.MON"},
        {"show.Mon", "show.Mon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        UserPrompts::PresetFile(QString::fromStdString(sandbox.Folder().File(c.chosen)));
        Button(Id::kSaveId)->click();
        C2ndMonConfig saved;
        // No dialog can hold -7 lines, since the range starts at 1. If the expected file were
        // missing, this value would remain and the comparison would fail.
        saved.m_lines = -7;
        saved.LoadDisplayConfig(sandbox.Folder().File(c.written));
        EXPECT_EQ(saved, dialog->WorkingConfig());
    }
    // The first cases show that the right file was written; this one shows that the ending was not
    // added a second time.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(sandbox.Folder().File("show.MON.mon"))));
}

TEST_F(DisplaySettingsDialogTest, LoadingKeepsWhatTheFileLacks) {
    Open();
    const std::string file = sandbox.Folder().File("left.mon");
    // Only this format and the number of lines are in the file, so everything else has to come
    // from the settings in use before the load.
    WriteIniString("2Mon", "TopLeft.Format", "\xA4$$BIB\xA4", file);
    WriteIniString("2Mon", "Global.Lines", "3", file);
    const C2ndMonConfig before = dialog->WorkingConfig();

    // The preset answers one chooser. The second click on Load further down finds none left and
    // counts as cancelled.
    UserPrompts::PresetFile(QString::fromStdString(file));
    Button(Id::kLoadId)->click();
    const C2ndMonConfig& loaded = window->AppliedConfig();
    EXPECT_EQ(loaded.Position(LinePosition::TopLeft).m_format, "$$BIB");
    EXPECT_EQ(loaded.m_lines, 3);
    // The controls must follow the load too, because the next edit reads its values from them.
    EXPECT_EQ(Edit(Id::kLinesId)->text(), "3");
    EXPECT_EQ(Edit(Id::kTextId)->text(), "$$BIB");
    for (LinePosition centre :
         {LinePosition::TopCenter, LinePosition::CenterCenter, LinePosition::BottomCenter}) {
        EXPECT_EQ(loaded.Position(centre), before.Position(centre));
    }

    // A cancelled chooser changes nothing.
    Button(Id::kLoadId)->click();
    EXPECT_EQ(window->AppliedConfig(), loaded);
}

// The layouts of the program folder are where Load looks; having loaded one, Save still starts in
// the user's own folder, since the program folder is not the user's to write in.
TEST_F(DisplaySettingsDialogTest, LoadOffersTheShippedLayoutsAndSaveNeverStartsAmongThem) {
    Open();
    const QString layouts = QString::fromStdString(GetProgramFolder() + "/layouts");
    // The several-races layout has to be present in the program folder: its 8 lines and its text
    // margin are what prove that it was read.
    UserPrompts::PresetFile(layouts + "/several-races.mon");
    Button(Id::kLoadId)->click();
    EXPECT_EQ(window->AppliedConfig().m_lines, 8);
    EXPECT_GT(window->AppliedConfig().m_textMargin, 0);

    // No file is preset for this chooser or the next, so both are cancelled. Each still records
    // the folder it started in, and that is all that is checked.
    Button(Id::kLoadId)->click();
    EXPECT_EQ(UserPrompts::LastChooserFolder(), layouts);
    Button(Id::kSaveId)->click();
    EXPECT_EQ(UserPrompts::LastChooserFolder(), QString::fromStdString(GetDataFolder()));
}

// Values outside the ranges in a .mon file come in brought into range, with the rest of the file:
// no range message, nothing half applied, and the settings file keeps only values the dialog takes.
TEST_F(DisplaySettingsDialogTest, LoadingBringsValuesOutOfRangeIntoRangeWithoutAMessage) {
    Open();
    const std::string file = sandbox.Folder().File("wild.mon");
    WriteIniString("2Mon", "Global.Lines", "80", file);
    WriteIniString("2Mon", "Global.SponsorHeight", "999", file);
    WriteIniString("2Mon", "TopLeft.Height", "100000", file);
    WriteIniString("2Mon", "TopLeft.Format", "\xA4$$BIB\xA4", file);
    // Starts with no recorded messages, so the empty list after the load speaks for this load
    // alone.
    UserPrompts::ResetTestState();

    UserPrompts::PresetFile(QString::fromStdString(file));
    Button(Id::kLoadId)->click();
    EXPECT_TRUE(UserPrompts::ShownMessages().empty());
    const C2ndMonConfig& loaded = window->AppliedConfig();
    // Each value goes to the nearest limit of its range: 80 lines become 50, a sponsor height of
    // 999 becomes 255 and a text height of 100000 becomes 120.
    EXPECT_EQ(loaded.m_lines, 50);
    EXPECT_EQ(loaded.m_sponsorHeight, 255);
    EXPECT_EQ(loaded.Position(LinePosition::TopLeft).m_height, 120);
    EXPECT_EQ(loaded.Position(LinePosition::TopLeft).m_format, "$$BIB");
    // The fields show the limited values as well. A field still showing 80 would be refused at the
    // next edit.
    EXPECT_EQ(Edit(Id::kLinesId)->text(), "50");
    EXPECT_EQ(Edit(Id::kTextSizeId)->text(), "120");
    EXPECT_EQ(Edit(Id::kSponsorHeightId)->text(), "255");
    // Read without a file name, so from the user's settings and not from the loaded file. A
    // missing key would give the default 0.
    EXPECT_EQ(ReadIniInt("2Mon", "Global.Lines", 0), 50);
}

TEST_F(DisplaySettingsDialogTest, AFontThatIsNotInstalledBecomesArial) {
    C2ndMonConfig stored;
    stored.m_font = "No Such Face";
    Open(&stored);
    EXPECT_EQ(List(Id::kFontId)->currentText(), "Arial");
    // Any accepted edit stores the settings as a whole, so a change of text is enough to write the
    // replaced font.
    Edit(Id::kTextId)->setText("$$TIME");
    EXPECT_EQ(Ini("2Mon", "Global.Font"), "Arial");

    // This part needs Liberation Serif among the fonts on offer, since the test selects it by its
    // name.
    List(Id::kFontId)->setCurrentText("Liberation Serif");
    EXPECT_EQ(Ini("2Mon", "Global.Font"), "Liberation Serif");
}

TEST_F(DisplaySettingsDialogTest, OneMonitorOffersThreeDisplayEntries) {
    LanguageScope english(Language::English);
    C2ndMonConfig stored;
    // Mode 3 has no entry here, because one monitor offers only modes 0 to 2. The dialog falls
    // back to 1, Maximum, instead of leaving the list without a selection.
    stored.m_displayMode = 3;
    Open(&stored);
    EXPECT_EQ(Entries(List(Id::kDisplayId)), (QStringList{"Reduced", "Maximum", "Full screen"}));
    EXPECT_EQ(dialog->WorkingConfig().m_displayMode, 1);
    EXPECT_EQ(List(Id::kDisplayId)->currentIndex(), 1);

    List(Id::kDisplayId)->setCurrentIndex(0);
    EXPECT_EQ(window->AppliedConfig().m_displayMode, 0);
    EXPECT_EQ(window->ScreenMode(), 0);
    // A change of display mode also starts the timer that brings the display window forward.
    EXPECT_TRUE(Control<QTimer>(dialog.get(), "timer5474")->isActive());
}

TEST_F(DisplaySettingsDialogTest, InformationChoicesFollowTheRaceListAndKeepTheDelay) {
    LanguageScope english(Language::English);
    Open();
    EXPECT_EQ(Entries(List(Id::kInformationId)),
              (QStringList{"Date and time", "Results", "Podium", "Timing"}));
    // Each entry carries its mode as data. The position in the list cannot stand for the mode,
    // because the entries change with the races.
    EXPECT_EQ(List(Id::kInformationId)->currentData().toInt(), INFO_RESULTS);

    // The fourth entry is 15 seconds, and the delayed part holds it as 15000 ms.
    List(Id::kDelayId)->setCurrentIndex(3);
    EXPECT_EQ(parts.delayed.DisplayDelay(), 15000);
    window->State().OnInfoLine("NFO:8:10 km\\00:12:03\\Relay\\00:00:00");
    // The list is rebuilt: once races are known, Timing gives way to All races and one entry for
    // each race. Rebuilding clears and selects entries, yet neither the mode nor the delay may
    // change because of it.
    dialog->RefillInformationChoices();
    EXPECT_EQ(Entries(List(Id::kInformationId)),
              (QStringList{"Date and time", "Results", "Podium", "All races", "10 km", "Relay"}));
    EXPECT_EQ(List(Id::kInformationId)->currentData().toInt(), INFO_RESULTS);
    EXPECT_EQ(window->State().InfoMode(), INFO_RESULTS);
    EXPECT_EQ(List(Id::kDelayId)->currentText(), "15 sec");

    // Counting from 0, entry 5 is Relay. It is the second race, hence INFO_RACE_BASE + 1.
    List(Id::kInformationId)->setCurrentIndex(5);
    EXPECT_EQ(window->State().InfoMode(), INFO_RACE_BASE + 1);
}

TEST_F(DisplaySettingsDialogTest, TimingChangesNothing) {
    Open();
    // Looked up by its data, so the test does not depend on where Timing stands in the list.
    List(Id::kInformationId)->setCurrentIndex(List(Id::kInformationId)->findData(INFO_TIMING));
    EXPECT_EQ(window->State().InfoMode(), INFO_RESULTS);
}

TEST_F(DisplaySettingsDialogTest, FilterResultsAppliesToTheNextLine) {
    Open();
    const auto filterTo = [this](const char* detectors) {
        // Created before the click, because the filter dialog is modal and the click does not
        // return until it is closed. The driver fills in the field and presses the button from
        // inside that dialog's own event loop.
        CModalDriver driver([&](QDialog* filters) {
            Control<QLineEdit>(filters, "edit1012")->setText(detectors);
            Control<QPushButton>(filters, "button1")->click();
        });
        Button(Id::kFilterId)->click();
    };
    filterTo("21");
    window->OnResultLine(QByteArray::fromStdString(ResultLine(12, "00:31:00")));
    // A line refused by the filter is dropped, not hidden: after the filter is widened below, the
    // count is 1 and not 2.
    EXPECT_EQ(window->State().Results().Count(), 0);
    EXPECT_EQ(Ini("Filters", "AllRacesFilterString"), "21");

    filterTo("20,21");
    window->OnResultLine(QByteArray::fromStdString(ResultLine(13, "00:32:00")));
    EXPECT_EQ(window->State().Results().Count(), 1);
}

TEST_F(DisplaySettingsDialogTest, CopyPutsTheKeywordOnTheClipboardAndGoesToTheText) {
    Open();
    dialog->show();
    QComboBox* keywords = List(Id::kKeywordsId);
    // The list has one entry for each keyword of the catalogue, in the same order, which is what
    // lets its current index be used to look up the description.
    EXPECT_EQ(keywords->count(), static_cast<int>(kKeywordCatalogueCount));
    keywords->setCurrentText("$$TIME");
    EXPECT_EQ(Control<QLabel>(dialog.get(), "static1070")->text(),
              QString::fromStdString(std::string(CatalogueDescription(keywords->currentIndex()))));
    Button(Id::kCopyId)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "$$TIME");
    // With the focus in the text field the keyword can be pasted at once.
    EXPECT_EQ(dialog->focusWidget(), Edit(Id::kTextId));
}

TEST_F(DisplaySettingsDialogTest, HelpWithoutTheDocumentNamesThePathOfItsLanguage) {
    // The document named as usual starts with the build's language; the other language has one of
    // its own, which starts with that language's pages.
    const bool builtFrench = BuildLanguage() == Language::French;
    // In a French build the English document is Brevane-en.pdf and the French one Brevane.pdf; in
    // an English build they are Brevane.pdf and Brevane-fr.pdf.
    const struct {
        Language language;
        std::string message;
        std::string document;
    } cases[] = {
        {Language::English, "Help file not found\n  ", builtFrench ? "/Brevane-en.pdf" : "/Brevane.pdf"},
        {Language::French, "Fichier d'aide non trouv\u00e9\n  ",
         builtFrench ? "/Brevane.pdf" : "/Brevane-fr.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        LanguageScope language(c.language);
        UserPrompts::ResetTestState();
        Open();
        // The sandbox folder holds no such document, so the message has to appear. The folder is
        // set after Open, on the dialog that is about to be clicked.
        dialog->SetHelpFolder(sandbox.Folder().Path());
        // A mouse click that states its modifiers, because the same button does something else
        // while Ctrl is held.
        QTest::mouseClick(Button(Id::kHelpId), Qt::LeftButton, Qt::NoModifier);
        ASSERT_EQ(UserPrompts::ShownMessages().size(), 1u);
        EXPECT_EQ(UserPrompts::ShownMessages()[0].text,
                  QString::fromStdString(c.message + sandbox.Folder().Path() + c.document));
        EXPECT_EQ(UserPrompts::ShownMessages()[0].icon, UserPrompts::Icon::Exclamation);
    }
}

TEST_F(DisplaySettingsDialogTest, CtrlHelpStepsTheInformationMode) {
    Open();
    dialog->show();
    window->State().OnInfoLine("NFO:8:10 km\\00:12:03");
    dialog->RefillInformationChoices();
    std::vector<int> visited;
    // Four steps make a full circle from Results: date and time, all races, the only race, and
    // Results again. Podium is in the list but is not visited.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(Button(Id::kHelpId), Qt::LeftButton, Qt::ControlModifier);
        visited.push_back(window->State().InfoMode());
        // The list has to follow each step, or it would show a mode other than the one on display.
        EXPECT_EQ(List(Id::kInformationId)->currentData().toInt(), visited.back());
    }
    EXPECT_EQ(visited, (std::vector<int>{INFO_DATE_TIME, INFO_ALL_RACES, INFO_RACE_BASE, INFO_RESULTS}));
    // The held Ctrl would otherwise outlive this test.
    QTest::keyRelease(dialog.get(), Qt::Key_Control);
    // With Ctrl held the button must not also look for the help document, which would have shown a
    // message.
    EXPECT_TRUE(UserPrompts::ShownMessages().empty());
}

TEST_F(DisplaySettingsDialogTest, OnlyAConfirmedColourIsApplied) {
    Open();
    const ColorRef before = window->AppliedConfig().Position(LinePosition::TopLeft).m_rgb;
    // An empty answer stands for a colour chooser that was cancelled.
    UserPrompts::PresetColour(std::nullopt);
    Button(Id::kColourId)->click();
    EXPECT_EQ(window->AppliedConfig().Position(LinePosition::TopLeft).m_rgb, before);
    UserPrompts::PresetColour(QColor(1, 2, 3));
    Button(Id::kColourId)->click();
    EXPECT_EQ(window->AppliedConfig().Position(LinePosition::TopLeft).m_rgb, MakeRgb(1, 2, 3));
}

TEST_F(DisplaySettingsDialogTest, SponsorImageSideAndClear) {
    Open();
    const std::string image = sandbox.Folder().File("logo.bmp");
    // The content is no picture on purpose: choosing a file stores its path, and the dialog does
    // not refuse it for what it holds.
    WriteFileText(image, "not a picture");
    Edit(Id::kSponsorHeightId)->setText("60");
    UserPrompts::PresetFile(QString::fromStdString(image));
    Button(Id::kImageId)->click();
    Button(Id::kSponsorBottomId)->click();
    EXPECT_EQ(window->AppliedConfig().m_sponsorFile, image);
    EXPECT_EQ(window->AppliedConfig().m_bSponsorBottom, 1);
    EXPECT_EQ(window->AppliedConfig().m_sponsorHeight, 60);

    // Clearing removes the picture and also sets the height to 0, in the settings and in the
    // field, so that no empty band stays on the display.
    Button(Id::kSponsorClearId)->click();
    EXPECT_EQ(window->AppliedConfig().m_sponsorFile, "");
    EXPECT_EQ(window->AppliedConfig().m_sponsorHeight, 0);
    EXPECT_EQ(Edit(Id::kSponsorHeightId)->text(), "0");
}

TEST_F(DisplaySettingsDialogTest, SeveralSponsorPicturesAreChosenTogetherAndClearedTogether) {
    Open();
    // These files are never written. Only their paths matter here.
    const QStringList pictures{QString::fromStdString(sandbox.Folder().File("a.jpg")),
                               QString::fromStdString(sandbox.Folder().File("b.jpg")),
                               QString::fromStdString(sandbox.Folder().File("c.bmp"))};
    UserPrompts::PresetFiles(pictures);
    Button(Id::kImageId)->click();
    Edit(Id::kSponsorSecondsId)->setText("7");
    const C2ndMonConfig& applied = window->AppliedConfig();
    // The first path goes to m_sponsorFile and the others, in order, to m_sponsorMoreFiles, which
    // the settings file keeps as one text joined by a vertical bar.
    EXPECT_EQ(applied.m_sponsorFile, pictures[0].toStdString());
    EXPECT_EQ(applied.m_sponsorMoreFiles,
              (std::vector<std::string>{pictures[1].toStdString(), pictures[2].toStdString()}));
    EXPECT_EQ(applied.m_sponsorSeconds, 7);
    EXPECT_EQ(Ini("2Mon", "Global.SponsorMoreFiles"),
              pictures[1].toStdString() + "|" + pictures[2].toStdString());
    EXPECT_EQ(Ini("2Mon", "Global.SponsorSeconds"), "7");

    // Choosing one picture again leaves only that one.
    UserPrompts::PresetFile(pictures[1]);
    Button(Id::kImageId)->click();
    // SponsorFiles gives the first picture and the further ones as one list, so a leftover from
    // the earlier choice would show here.
    EXPECT_EQ(window->AppliedConfig().SponsorFiles(), std::vector<std::string>{pictures[1].toStdString()});

    // All three are chosen again so that Clear has further pictures to remove, not just the first.
    UserPrompts::PresetFiles(pictures);
    Button(Id::kImageId)->click();
    Button(Id::kSponsorClearId)->click();
    EXPECT_TRUE(window->AppliedConfig().SponsorFiles().empty());
}

TEST_F(DisplaySettingsDialogTest, TheAddedControlsShowAndSetTheirKeys) {
    C2ndMonConfig stored;
    stored.m_staleMinutes = 12;
    stored.m_textMargin = 9;
    Open(&stored);
    EXPECT_EQ(Edit(Id::kTextMarginId)->text(), "9");
    Edit(Id::kTextMarginId)->setText("16");
    EXPECT_EQ(window->AppliedConfig().m_textMargin, 16);
    EXPECT_EQ(Ini("2Mon", "Global.TextMargin"), "16");
    QAbstractButton* scale = Button(Id::kScaleTextId);
    QAbstractButton* stale = Button(Id::kStaleMarkId);
    // Stored settings that leave both options at their defaults show them off, unlike the settings
    // of a new user in the next test.
    EXPECT_FALSE(scale->isChecked());
    EXPECT_FALSE(stale->isChecked());
    EXPECT_EQ(Edit(Id::kStaleMinutesId)->text(), "12");

    scale->click();
    stale->click();
    EXPECT_EQ(window->AppliedConfig().m_bScaleTextToLine, 1);
    EXPECT_EQ(window->AppliedConfig().m_bStaleMark, 1);
    EXPECT_EQ(Ini("2Mon", "Global.BScaleTextToLine"), "1");
    EXPECT_EQ(Ini("2Mon", "Global.BStaleMark"), "1");
    // A second click turns the option off, and the 0 is written out instead of the key being left
    // at 1.
    scale->click();
    EXPECT_EQ(window->AppliedConfig().m_bScaleTextToLine, 0);
    EXPECT_EQ(Ini("2Mon", "Global.BScaleTextToLine"), "0");
}

TEST_F(DisplaySettingsDialogTest, ANewUserStartsWithTextsFollowingTheLineHeight) {
    // Opened with no stored settings, which is what makes this a new user.
    Open();
    EXPECT_TRUE(Button(Id::kScaleTextId)->isChecked());
    EXPECT_EQ(window->AppliedConfig(), NewUserDisplayConfig());
    EXPECT_EQ(Ini("2Mon", "Global.BScaleTextToLine"), "1");
}

TEST_F(DisplaySettingsDialogTest, ShowTogglesTheDisplayAndCloseOnlyHides) {
    Open();
    dialog->show();
    Button(Id::kShowId)->click();
    EXPECT_TRUE(window->isVisible());
    // Showing the window starts two timers: 5474 brings it forward and 5475 keeps the dot on this
    // button up to date.
    EXPECT_TRUE(Control<QTimer>(dialog.get(), "timer5474")->isActive());
    EXPECT_TRUE(Control<QTimer>(dialog.get(), "timer5475")->isActive());
    Button(Id::kShowId)->click();
    EXPECT_FALSE(window->isVisible());

    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The dialog can be shown again because Escape only hid it. The Close button must behave in
    // the same way.
    dialog->show();
    Button(Id::kCloseId)->click();
    EXPECT_FALSE(dialog->isVisible());
}

// The timers run at once here: their intervals are not what is tested.
void Fire(QTimer* timer) {
    // Starting with 0 replaces the timer's interval and makes it due as soon as events are
    // processed. It keeps that interval afterwards unless its owner stops or restarts it.
    timer->start(0);
    QApplication::processEvents();
}

TEST_F(DisplaySettingsDialogTest, TimersBringTheDisplayForwardAndShowItsStateInTheDot) {
    Open();
    dialog->show();
    QToolButton* show = Control<QToolButton>(dialog.get(), "button1008");
    // The icon may be smaller than the 40 pixels asked for, so the middle is taken from the size
    // received.
    const auto dotColour = [show] {
        const QImage dot = show->icon().pixmap(40, 40).toImage();
        return dot.pixelColor(dot.width() / 2, dot.height() / 2);
    };
    Fire(Control<QTimer>(dialog.get(), "timer5475"));
    const QColor hidden = dotColour();
    // Equal red and green mean that the dot has no green tint while the window is hidden.
    EXPECT_EQ(hidden.red(), hidden.green());

    dialog->StartBringForwardTimer();
    Fire(Control<QTimer>(dialog.get(), "timer5474"));
    EXPECT_TRUE(window->isVisible());
    // The timer stops itself once it has brought the window forward.
    EXPECT_FALSE(Control<QTimer>(dialog.get(), "timer5474")->isActive());
    Fire(Control<QTimer>(dialog.get(), "timer5475"));
    // The margin of 60 asks for a clear green without tying the test to one exact shade.
    EXPECT_GT(dotColour().green(), dotColour().red() + 60);
}

TEST_F(DisplaySettingsDialogTest, ClearAndDummyResultsReachTheDisplay) {
    Open();
    // One line in the sample file, so one click on the dummy button adds exactly one result.
    WriteFileText(sandbox.Folder().File("Brevane-Samples.txt"), ResultLine(12, "00:31:00") + "\n");
    window->State().SetSampleFolder(sandbox.Folder().Path());
    // Starts from another mode so that the dummy result has to switch the display, and the list
    // with it, back to Results.
    List(Id::kInformationId)->setCurrentIndex(List(Id::kInformationId)->findData(INFO_DATE_TIME));
    Button(Id::kDummyResultId)->click();
    EXPECT_EQ(window->State().Results().Count(), 1);
    EXPECT_EQ(window->State().InfoMode(), INFO_RESULTS);
    EXPECT_EQ(List(Id::kInformationId)->currentData().toInt(), INFO_RESULTS);
    Button(Id::kClearResultsId)->click();
    EXPECT_EQ(window->State().Results().Count(), 0);
}

TEST_F(DisplaySettingsDialogTest, TextsAndTipsFollowTheLanguage) {
    const struct {
        // The object name of the control. The flag at the end says whether the texts are those of
        // its tip or of its face.
        const char* control;
        const char* english;
        const char* french;
        bool tip;
    } cases[] = {
        {"button1065", "Clear\nresults", "Effacer\nles résultats", false},
        {"button1066", "Add dummy result\nto test", "Ajouter résultat\nde réglage", false},
        {"button1014", "Filter results...", "Filtrer les résultats...", false},
        {"button1", "Close", "Fermer", false},
        {"button1049", "Center Left", "Centre Gauche", false},
        {"button1077", "Bottom", "Bas", false},
        {"static1070", "Bib number", "Numéro de dossard", false},
        {"combo1003", "Select Monitor location and size", "Sélectionner le type d'affichage", true},
        {"button1066", "Add a dummy result line\nto test output",
         "Ajout d'une ligne de résultat\nfictive pour tester le rendu", true},
        {"button1065", "Clear / Empty result list", "Effacement de la liste des résultats", true},
        {"button1008", "Display / Hide Monitor", "Afficher / Masquer l'écran", true},
        {"button1010", "Help...", "Aide...", true},
        {"button1079", "Texts follow the line height", "Textes à la hauteur des lignes", false},
        {"button1079",
         "Text sizes are those of 5 lines on a 1080-pixel screen,\nscaled to the actual line height: the "
         "layout "
         "stays\nreadable at any number of lines and on any screen.",
         "Les tailles de texte sont celles de 5 lignes sur un écran de 1080 pixels,\nmises à l'échelle de la "
         "hauteur réelle des lignes : la mise en page reste\nlisible quels que soient le nombre de lignes et "
         "l'écran.",
         true},
        {"button1080", "Mark stale results", "Signaler les résultats anciens", false},
        {"edit1081",
         "Minutes without a line, while connected, before the results count\nas stale (1 to 120); the tray "
         "icon "
         "shows it too.",
         "Minutes sans ligne, connecté, avant que les résultats soient\nsignalés comme anciens (1 à 120) ; "
         "l'icône "
         "de notification le montre aussi.",
         true},
        {"button1073", "One or more pictures, shown in turn", "Une ou plusieurs images, montrées tour à tour",
         true},
    };
    for (Language language : {Language::English, Language::French}) {
        LanguageScope scope(language);
        // A new dialog for each language, made while the scope is in force, so that its texts come
        // from that language.
        CDlg2ndMonConfig shown{C2ndMonConfig{}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            QWidget* control = Control<QWidget>(&shown, c.control);
            ASSERT_NE(control, nullptr);
            // Buttons and labels share no base class with a text() method, but both have a
            // property named text, so one line reads either.
            QString text = c.tip ? control->toolTip() : control->property("text").toString();
            EXPECT_EQ(text, QString::fromUtf8(language == Language::English ? c.english : c.french));
        }
    }
}

TEST_F(DisplaySettingsDialogTest, WithoutADisplayWindowOnlyTheWorkingCopyChanges) {
    LanguageScope french(Language::French);
    CDlg2ndMonConfig alone{C2ndMonConfig{}};
    EXPECT_EQ(alone.windowTitle(),
              QString::fromUtf8("Configuration affichage des résultats (2ème moniteur)"));
    EXPECT_EQ(Entries(Control<QComboBox>(&alone, "combo1011")),
              (QStringList{"Date et heure", QString::fromUtf8("Résultats"), "Podium",
                           QString::fromUtf8("Chronomètre")}));
    // Changes the format of TopLeft, the position selected at the start, in the working copy.
    Control<QLineEdit>(&alone, "edit1047")->setText("$$NAT");
    // Adding a dummy result and showing the display both need a display window. Without one these
    // clicks must simply have no effect.
    Control<QAbstractButton>(&alone, "button1066")->click();
    Control<QAbstractButton>(&alone, "button1008")->click();
    EXPECT_EQ(alone.WorkingConfig().Position(LinePosition::TopLeft).m_format, "$$NAT");
    // Ini gives this text for a key that is not there: without a display window the edit is not
    // stored either.
    EXPECT_EQ(Ini("2Mon", "TopLeft.Format"), "<missing>");
}

} // namespace
