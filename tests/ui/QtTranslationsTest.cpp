// Qt's own boxes and choosers as the program opens them for real, in French: their standard
// texts come from Qt's translations, the program's own texts stay as written.
#include "ui/QtTranslations.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include "support/DisplaySettingsFixture.h"
#include "support/LanguageScope.h"
#include "ui/ConnectionFlow.h"

namespace {

class FrenchPromptsTest : public DisplaySettingsFixture {
protected:
    FrenchPromptsTest() {
        UserPrompts::DisableTestMode();
        LoadQtTranslations();
    }
    ~FrenchPromptsTest() override {
        UserPrompts::EnableTestMode();
        const LanguageScope english(Language::English);
        LoadQtTranslations();
    }

    static QString CancelText(QDialog* dialog) {
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    }

    LanguageScope m_french{Language::French};
};

TEST_F(FrenchPromptsTest, TheConnectedQuestionSaysCancelInFrench) {
    QString cancel;
    QString text;
    CModalDriver driver([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        cancel = box->button(QMessageBox::Cancel)->text();
        text = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    bool dialogOpen = false;
    RunConnectionCommand(nullptr, dialogOpen, [] { return true; });

    EXPECT_EQ(cancel, "Annuler");
    EXPECT_TRUE(text.startsWith("Une connexion est actuellement en cours avec Sprintel ou Sprintel"))
        << text.toStdString();
}

TEST_F(FrenchPromptsTest, FileChoosersSpeakFrench) {
    const struct {
        const char* name;
        int button;
        QString accept;
    } choosers[] = {
        {"picture", CDlg2ndMonConfig::kImageId, "&Ouvrir"},
        {"load", CDlg2ndMonConfig::kLoadId, "&Ouvrir"},
        {"save", CDlg2ndMonConfig::kSaveId, "&Enregistrer"},
    };
    Open();
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        bool shown = false;
        CModalDriver driver([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            shown = true;
            EXPECT_EQ(files->labelText(QFileDialog::LookIn), "Voir dans :");
            EXPECT_EQ(files->labelText(QFileDialog::Accept), chooser.accept);
            EXPECT_EQ(CancelText(files), "Annuler");
            files->reject();
        });
        Button(chooser.button)->click();
        EXPECT_TRUE(shown);
    }
}

TEST_F(FrenchPromptsTest, TheColourChooserSpeaksFrench) {
    Open();
    bool shown = false;
    CModalDriver driver([&](QDialog* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colours, nullptr);
        shown = true;
        QStringList labels;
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
