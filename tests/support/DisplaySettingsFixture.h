#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "DisplayWindowFixture.h"
#include "ModalDriver.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/UserPrompts.h"

// A display settings dialog linked to a real display window, both made as the main frame makes
// them, in a settings folder of their own.
class DisplaySettingsFixture : public DisplayWindowFixture {
protected:
    void SetUp() override { UserPrompts::ResetTestState(); }
    void TearDown() override {
        dialog.reset();
        window.reset();
        UserPrompts::ResetTestState();
    }

    // The window and its dialog, linked; a configuration stored first starts them with it.
    void Open(const C2ndMonConfig* stored = nullptr) {
        if (stored) {
            stored->SaveDisplayConfig({});
        }
        window = MakeWindow();
        dialog = std::make_unique<CDlg2ndMonConfig>(window->AppliedConfig());
        dialog->LinkDisplayWindow(window.get());
    }

    QLineEdit* Edit(int id) { return Control<QLineEdit>(dialog.get(), QString("edit%1").arg(id)); }
    QComboBox* List(int id) { return Control<QComboBox>(dialog.get(), QString("combo%1").arg(id)); }
    QAbstractButton* Button(int id) {
        return Control<QAbstractButton>(dialog.get(), QString("button%1").arg(id));
    }
    static QStringList Entries(QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries << list->itemText(i);
        }
        return entries;
    }

    std::unique_ptr<CDlg2ndMon> window;
    std::unique_ptr<CDlg2ndMonConfig> dialog;
};
