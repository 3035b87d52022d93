#pragma once

#include <string>

#include "EnvironmentScope.h"
#include "TempFolder.h"
#include "config/FileLocations.h"
#include "config/IniStore.h"
#include "config/Log.h"
#include "config/Settings.h"

// Gives one test its own data folder: the settings file and the log folder start fresh there, the
// log writes every level-0 message, and everything goes back afterwards. The user's configuration
// folder (where the autostart entry lives) is one of the sandbox's too.
class SettingsSandbox {
public:
    SettingsSandbox() : m_previousIniPath(GetIniPath()) {
        SetDataFolderOverride(m_folder.Path());
        SetIniPath(IniPath());
        SetLogLevel(SettingsValues{}.logLevel);
    }
    ~SettingsSandbox() {
        SetLogLevel(SettingsValues{}.logLevel);
        SetIniPath(m_previousIniPath);
        SetDataFolderOverride({});
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    const TempFolder& Folder() const { return m_folder; }
    std::string IniPath() const { return m_folder.File("Brevane.ini"); }
    std::string LogPath() const { return m_folder.File("logfiles/Brevane.log"); }
    std::string ConfigHome() const { return m_folder.File("config"); }

private:
    TempFolder m_folder;
    EnvironmentScope m_configHome{"XDG_CONFIG_HOME", ConfigHome()};
    std::string m_previousIniPath;
};
