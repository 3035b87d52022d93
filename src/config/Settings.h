#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "base/Language.h"

// The settings values of a run. They hold their start values before the settings file is
// read; the same values are the defaults for keys the file lacks.
struct SettingsValues {
    std::string host = "localhost";
    int port = 7931;
    int reconnectSeconds = 10;
    int timeoutConnectSeconds = 2;
    int logLevel = 0;
    bool displayAlwaysEndOfList = true;
    bool displaySexColorBackground = true;
    int reducedHandleHeight = 30;
    bool useLastReducedPosition = false;
    bool topMostWhenReduced = false;
    // The browser display: nothing listens unless the operator asks.
    bool webEnabled = false;
    int webPort = 7932;
    // Empty: every interface, so that other devices reach it.
    std::string webAddress;
    // The operator's remote (/control): off unless asked for, and useless without the token,
    // which is made when it is first turned on.
    bool webRemoteControl = false;
    std::string webRemoteToken;
    // The host the addresses handed out (the dialog's list, its QR codes) name: a name of this
    // machine or one of its addresses; empty: the first of the machine's.
    std::string webShareHost;
    // The event's name, the spectators' page's header; empty: none.
    std::string webEventName;
    // Further names the web server answers for, besides this machine's own and the share host
    // (a venue's name in the DNS, the name a proxy in front passes on), separated by commas;
    // requests naming any other host are refused.
    std::string webNames;
};

// Sections and keys of the settings file that more than one place uses.
namespace SettingsKeys {
constexpr const char* kConnection = "Connection";
constexpr const char* kSettings = "Settings";
constexpr const char* kFilters = "Filters";
constexpr const char* k2Mon = "2Mon";
constexpr const char* kReducedWindow = "ReducedWindow";
constexpr const char* kWeb = "Web";

constexpr const char* kHost = "Host";
constexpr const char* kPort = "Port";
constexpr const char* kReconnectSeconds = "ReconnectSeconds";
constexpr const char* kTimeoutConnectSeconds = "TimeoutConnectSeconds";
constexpr const char* kLogLevel = "LogLevel";
constexpr const char* kDisplayAlwaysEndOfList = "BDisplayAlwaysEndOfList";
constexpr const char* kAllRacesFilterString = "AllRacesFilterString";
constexpr const char* kReducedInnerSize = "ReducedInnerSize";
constexpr const char* kLanguage = "Language";
} // namespace SettingsKeys

// Where the start-up hands the filter texts over, in the order it reads them.
struct FilterSettingsHooks {
    // BDiscardUnfilteredRaces.
    std::function<void(bool discard)> setDiscardUnfilteredRaces;
    // The detection filter for all races (possibly empty).
    std::function<void(const std::string& text)> setAllRacesFilter;
    // One race filter, for each RaceFilterString_1 to _9 that holds one.
    std::function<void(const std::string& text)> addRaceFilter;
};

// The settings values of one run and what reads and writes them in the settings file. The
// application object owns one and hands it to whoever needs it.
// Threads: the connection thread reads the values (and calls ReadTimeoutConnectSeconds) while the
// user-interface thread changes them, so they are read as a copy and changed under a lock.
class CProgramSettings {
public:
    CProgramSettings() = default;
    CProgramSettings(const CProgramSettings&) = delete;
    CProgramSettings& operator=(const CProgramSettings&) = delete;

    SettingsValues Values() const;
    // The change runs under the lock: it only changes values. The log's level follows.
    void Update(const std::function<void(SettingsValues&)>& change);

    // Reads the sections "Connection", "Settings", "2Mon" and "Web" into the values and writes
    // each value back at once, so the file lists every key in use; a Language value that is not
    // auto, fr or en is logged and written back as auto. Moves an old Settings/DisplayFilterString
    // to Filters/AllRacesFilterString and drops the obsolete BListAlwaysAtEnd.
    void ReadStartupSettings();

    // Reads BDiscardUnfilteredRaces (written back) and the filter texts of section "Filters", logs
    // them at level 100 and hands them to the hooks (either may be empty). The race filter keys
    // are never written.
    void LoadFilterSettings(const FilterSettingsHooks& hooks);

    // The whole settings part of start-up in its fixed order: ReadStartupSettings, the log's
    // start banner, LoadFilterSettings. Call after SetIniPath.
    void RunSettingsStartup(const FilterSettingsHooks& hooks);

    // The periodic re-read of LogLevel and BDisplayAlwaysEndOfList, each with its current value
    // as default; nothing is written.
    void RereadLiveSettings();

    // TimeoutConnectSeconds for one connection attempt: read with the current value as default, 0
    // or less replaced by 2, kept in memory and written back. Safe from the connection thread.
    int ReadTimeoutConnectSeconds();

    // Keeps new connection parameters in memory and writes Port, Host and ReconnectSeconds.
    void SaveConnectionSettings(const std::string& host, int port, int reconnectSeconds);

    // Keeps the browser display's settings in memory and writes Enabled, Port and Address.
    void SaveWebSettings(bool enabled, int port, const std::string& address);

    // Turns the remote on or off (RemoteControl); turning it on makes its token when there is none.
    void SaveRemoteControl(bool enabled);
    // A new token for the remote (RemoteToken): the old one no longer opens it.
    void RenewRemoteToken();
    // The host the handed-out addresses name (ShareHost).
    void SaveShareHost(const std::string& host);

private:
    // Changes the web section's values in memory and writes the section.
    void ChangeWebSettings(const std::function<void(SettingsValues&)>& change);

    mutable std::mutex m_mutex;
    SettingsValues m_values;
};

// Settings/Language of a settings file (the settings file when none is named): auto when the key
// is absent or holds anything but auto, fr or en.
LanguageChoice ReadLanguageChoice(const std::string& file = {});

// The program language that file asks for under the current messages locale.
Language ChosenLanguage(const std::string& file = {});
