#include "config/Settings.h"

#include <mutex>

namespace {

std::mutex g_settingsMutex;
SettingsValues g_values;

} // namespace

SettingsValues CProgramSettings::Values() const {
    std::lock_guard lock(g_settingsMutex);
    return g_values;
}

void CProgramSettings::Update(const std::function<void(SettingsValues&)>& change) {
    std::lock_guard lock(g_settingsMutex);
    change(g_values);
}

int CProgramSettings::LogLevel() const {
    std::lock_guard lock(g_settingsMutex);
    return g_values.logLevel;
}

void CProgramSettings::Reset() {
    std::lock_guard lock(g_settingsMutex);
    g_values = SettingsValues{};
}

CProgramSettings& ProgramSettings() {
    static CProgramSettings settings;
    return settings;
}
