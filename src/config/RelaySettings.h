#pragma once

#include <string>

// Section "Relay" of the settings file: where the program publishes each change once for a relay
// (nginx with nchan) to hand out to the crowd, and the token the relay checks.
struct RelaySettings {
    // The relay's publisher location, "http://..." or "https://..."; empty leaves publishing off.
    std::string url;
    // Sent with each publication; the relay refuses those without the one it expects.
    std::string token;
    bool enabled = false;

    bool On() const { return enabled && !url.empty(); }
};

// Reads Url, Token and Enabled with their defaults and writes them back, as start-up does with the
// other sections. Call after SetIniPath.
RelaySettings ReadRelaySettings();
