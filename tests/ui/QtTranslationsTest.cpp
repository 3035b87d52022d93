// Qt's own boxes and choosers as the program opens them for real, in French: their standard
// texts come from Qt's translations, the program's own texts stay as written.
#include "ui/QtTranslations.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>

#include "intake/ConnectionClient.h"
#include "support/DisplaySettingsFixture.h"
#include "support/LanguageScope.h"
#include "ui/ConnectionFlow.h"

namespace {

class FrenchPromptsTest : public DisplaySettingsFixture {
protected:
    // m_french is a member, so it is constructed before this body runs and the translations load
    // in French. Test mode goes off so that real dialogs open, which a CModalDriver in each test
    // then answers.
    FrenchPromptsTest() {
        UserPrompts::DisableTestMode();
        LoadQtTranslations();
    }
    // This body runs before m_french is destroyed, so French is still in force. The inner scope
    // switches to English for the reload; otherwise the tests that follow in this process would
    // find French texts in Qt's dialogs.
    ~FrenchPromptsTest() override {
        UserPrompts::EnableTestMode();
        const LanguageScope english(Language::English);
        LoadQtTranslations();
    }

    // The dialog must hold a button box with a Cancel button, as neither pointer is checked.
    static QString CancelText(QDialog* dialog) {
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    }

    LanguageScope m_french{Language::French};
};

// The lines a word-wrapped label of this width makes of the text.
QStringList WrappedLines(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the line's
            // length is read and before the next createLine, which goes on where this one ended.
            line.setLineWidth(width);
            // A wrapped line can keep the space it broke at, which would defeat the caller's
            // endsWith checks.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

TEST_F(FrenchPromptsTest, TheConnectedQuestionSaysCancelInFrenchAndKeepsTheNameWhole) {
    QString cancel;
    QString text;
    QFont font;
    // Runs while the command waits in its modal box. What the test needs is copied out here, since
    // the box is not kept for use after the command returns.
    CModalDriver driver([&](QDialog* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // ASSERT in a lambda leaves just the lambda, not the test, so the test goes on to its own
        // expectations with empty strings.
        ASSERT_NE(box, nullptr);
        cancel = box->button(QMessageBox::Cancel)->text();
        text = box->text();
        // The label is found by the object name Qt gives it. Its font is needed because line
        // breaks depend on the width of the letters.
        font = box->findChild<QLabel*>("qt_msgbox_label")->font();
        box->button(QMessageBox::Cancel)->click();
    });
    bool dialogOpen = false;
    CProgramSettings settings;
    CConnectionClient connection(settings);
    RunConnectionCommand(nullptr, settings, connection, dialogOpen, [] { return true; });

    EXPECT_EQ(cancel, "Annuler");
    EXPECT_TRUE(text.startsWith("Une connexion est actuellement en cours avec Sprintel ou Sprintel"))
        << text.toStdString();
    // However narrow the box, no line ends inside the name.
    for (int width = 60; width <= 600; width += 5) {
        for (const QString& line : WrappedLines(text, font, width)) {
            // U+2011 is the non-breaking hyphen. A break after either kind of hyphen is refused,
            // as is a line holding the last part of the name alone.
            EXPECT_FALSE(line.endsWith("Sprintel-") || line.endsWith(u"Sprintel\u2011") || line == "Pro.")
                << width << " px: " << line.toStdString();
        }
    }
}

TEST_F(FrenchPromptsTest, FileChoosersSpeakFrenchAndOfferTheirOwnFilter) {
    const struct {
        const char* name;
        int button;
        QString accept;
        QStringList filters;
    } choosers[] = {
        {"picture", CDlg2ndMonConfig::kImageId, "&Ouvrir", {"Images (*.bmp *.jpg)"}},
        {"load", CDlg2ndMonConfig::kLoadId, "&Ouvrir", {"Fichier de configuration (*.mon)"}},
        {"save", CDlg2ndMonConfig::kSaveId, "&Enregistrer", {"Fichier de configuration (*.mon)"}},
    };
    Open();
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        // The expectations sit in the callback and would be skipped silently if no chooser opened;
        // this flag turns that into a failure.
        bool shown = false;
        CModalDriver driver([&](QDialog* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            shown = true;
            EXPECT_EQ(files->nameFilters(), chooser.filters);
            EXPECT_EQ(files->labelText(QFileDialog::LookIn), "Voir dans :");
            // The ampersand marks the letter for the keyboard shortcut and is part of the label's
            // text.
            EXPECT_EQ(files->labelText(QFileDialog::Accept), chooser.accept);
            EXPECT_EQ(CancelText(files), "Annuler");
            // Rejecting ends the modal loop without a chosen file, so click() below can return and
            // the next chooser can open.
            files->reject();
        });
        Button(chooser.button)->click();
        EXPECT_TRUE(shown);
    }
}

TEST_F(FrenchPromptsTest, TheColourChooserSpeaksFrench) {
    Open();
    bool shown = false;
    CModalDriver driver([&](QDialog* modal) {
        auto* colours = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colours, nullptr);
        shown = true;
        QStringList labels;
        // All the labels are gathered so that a failure prints the list that was found, not merely
        // that one text is missing.
        for (const QLabel* label : colours->findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_TRUE(labels.contains("Couleurs de &base")) << labels.join(" | ").toStdString();
        EXPECT_EQ(CancelText(colours), "Annuler");
        colours->reject();
    });
    Button(CDlg2ndMonConfig::kColourId)->click();
    EXPECT_TRUE(shown);
}

} // namespace
