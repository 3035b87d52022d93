#pragma once

#include <deque>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SettingsSandbox.h"
#include "StateParts.h"
#include "config/IniStore.h"
#include "config/Settings.h"
#include "ui/Dlg2ndMon.h"
#include "ui/QtScreenProvider.h"

// A display window made in a settings folder of its own, as the program's start-up makes it.
class DisplayWindowFixture : public ::testing::Test {
protected:
    // Each window shows a state of its own, which outlives it.
    std::unique_ptr<CDlg2ndMon> MakeWindow() {
        return std::make_unique<CDlg2ndMon>(*states.emplace_back(std::make_unique<CDisplayState>(parts)),
                                            parts.settings);
    }

    void SetIni(const char* section, const char* key, const std::string& value) {
        WriteIniString(section, key, value);
    }
    std::string Ini(const char* section, const char* key) { return ReadIniString(section, key, "<missing>"); }
    std::string LogText() const { return ReadFileText(sandbox.LogPath()); }

    static QRect Geometry(const CDlg2ndMon& window) { return window.geometry(); }

    SettingsSandbox sandbox;
    StateParts parts;
    std::deque<std::unique_ptr<CDisplayState>> states;
};
