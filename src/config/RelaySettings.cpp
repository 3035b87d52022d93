// Section "Relay" of the settings file: where changes are published for a relay, and its token.
#include "config/RelaySettings.h"

#include "config/IniStore.h"

namespace {

constexpr const char* kRelay = "Relay";
constexpr const char* kUrl = "Url";
constexpr const char* kToken = "Token";
constexpr const char* kEnabled = "Enabled";

} // namespace

RelaySettings ReadRelaySettings() {
    const RelaySettings defaults;
    RelaySettings settings;
    settings.url = ReadIniString(kRelay, kUrl, defaults.url);
    settings.token = ReadIniString(kRelay, kToken, defaults.token);
    settings.enabled = ReadIniBool(kRelay, kEnabled, defaults.enabled);
    CIniBatch batch;
    batch.WriteString(kRelay, kUrl, settings.url);
    batch.WriteString(kRelay, kToken, settings.token);
    batch.WriteBool(kRelay, kEnabled, settings.enabled);
    WriteIniBatch(batch);
    return settings;
}
