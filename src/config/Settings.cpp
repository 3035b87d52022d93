// The settings of a run: their start values, read from the settings file and written back.
#include "config/Settings.h"

#include <mutex>
#include <optional>

#include "base/Secrets.h"
#include "config/IniStore.h"
#include "config/Log.h"
#include "platform/MessagesLocale.h"

using namespace SettingsKeys;

namespace {

constexpr const char* kDisplayFilterString = "DisplayFilterString";
// The default handed to each race filter read, so a missing key and one that spells out this text
// are skipped alike.
constexpr const char* kNoRaceFilter = "<none>";
constexpr int kRaceFilterKeys = 9;
constexpr int kDefaultTimeoutConnectSeconds = 2;
// 128 bits in hexadecimal.
constexpr size_t kRemoteTokenMinimumDigits = 32;

// No range check is made: whatever the read yields, default included, is both written back and
// returned.
int ReadBackInt(const char* section, const char* key, int defaultValue) {
    const int value = ReadIniInt(section, key, defaultValue);
    WriteIniInt(section, key, value);
    return value;
}

bool ReadBackBool(const char* section, const char* key, bool defaultValue) {
    const bool value = ReadIniBool(section, key, defaultValue);
    WriteIniBool(section, key, value);
    return value;
}

void WriteConnection(const SettingsValues& values) {
    WriteIniInt(kConnection, kPort, values.port);
    WriteIniString(kConnection, kHost, values.host);
    WriteIniInt(kConnection, kReconnectSeconds, values.reconnectSeconds);
}

// The port falls back to the value passed in, while host and reconnect delay fall back to fixed
// literals, whatever the values held before. The connect time-out is left out here;
// ReadTimeoutConnectSeconds reads it for each attempt.
void ReadConnection(SettingsValues& values) {
    values.port = ReadIniInt(kConnection, kPort, values.port);
    values.host = ReadIniString(kConnection, kHost, "localhost");
    values.reconnectSeconds = ReadIniInt(kConnection, kReconnectSeconds, 10);
    WriteConnection(values);
}

// Writes the whole section whichever value changed, so the caller must pass a complete set; a
// field left at its start value would replace what the file holds.
void WriteWeb(const SettingsValues& values) {
    WriteIniBool(kWeb, "Enabled", values.webEnabled);
    WriteIniInt(kWeb, kPort, values.webPort);
    WriteIniString(kWeb, "Address", values.webAddress);
    WriteIniBool(kWeb, "RemoteControl", values.webRemoteControl);
    WriteIniString(kWeb, "RemoteToken", values.webRemoteToken);
    WriteIniString(kWeb, "ShareHost", values.webShareHost);
    WriteIniString(kWeb, "EventName", values.webEventName);
    WriteIniString(kWeb, "Names", values.webNames);
}

// Every key is read before WriteWeb runs, because that call writes the whole section: a key read
// after it would return the value just written, not the operator's.
void ReadWeb(SettingsValues& values) {
    values.webEnabled = ReadIniBool(kWeb, "Enabled", values.webEnabled);
    values.webPort = ReadIniInt(kWeb, kPort, values.webPort);
    values.webAddress = ReadIniString(kWeb, "Address", values.webAddress);
    values.webRemoteControl = ReadIniBool(kWeb, "RemoteControl", values.webRemoteControl);
    values.webRemoteToken = ReadIniString(kWeb, "RemoteToken", values.webRemoteToken);
    values.webShareHost = ReadIniString(kWeb, "ShareHost", values.webShareHost);
    values.webEventName = ReadIniString(kWeb, "EventName", values.webEventName);
    values.webNames = ReadIniString(kWeb, "Names", values.webNames);
    // A token too short to be safe (or none, the remote turned on by hand) is made anew.
    if (values.webRemoteControl && values.webRemoteToken.size() < kRemoteTokenMinimumDigits) {
        // Made before WriteWeb below, so memory and file get the same token. A token of 31
        // characters is replaced, one of 32 is kept; with the remote off, a short one is left
        // alone.
        values.webRemoteToken = NewSecretToken();
    }
    WriteWeb(values);
}

// The all-races detection filter once lived under another key; carry it over.
void MoveOldDisplayFilter() {
    const std::string old = ReadIniString(kSettings, kDisplayFilterString, "");
    if (!old.empty()) {
        DeleteIniKey(kSettings, kDisplayFilterString);
        // Replaces whatever the new key held. LoadFilterSettings reads this key later in the same
        // start-up, so the moved filter already counts in this run.
        WriteIniString(kFilters, kAllRacesFilterString, old);
    }
}

// Only tidies the file: the choice is not kept in SettingsValues, and ReadLanguageChoice reads the
// key again when the language is wanted.
void ReadBackLanguage() {
    const std::string text = ReadIniString(kSettings, kLanguage, LanguageChoiceText(LanguageChoice::Auto));
    const std::optional<LanguageChoice> choice = ParseLanguageChoice(text);
    if (!choice) {
        WriteLog(0, "Settings: Language=%s is none of auto, fr and en; auto is used", text.c_str());
    }
    WriteIniString(kSettings, kLanguage, LanguageChoiceText(choice.value_or(LanguageChoice::Auto)));
}

} // namespace

// The copy is complete before the guard lets go, so the caller gets one consistent set and holds
// no lock while using it.
SettingsValues CProgramSettings::Values() const {
    std::lock_guard lock(m_mutex);
    return m_values;
}

// The mutex is not recursive, so the change must not call Values, Update or anything that leads to
// them; it would wait for itself.
void CProgramSettings::Update(const std::function<void(SettingsValues&)>& change) {
    int logLevel = 0;
    {
        std::lock_guard lock(m_mutex);
        change(m_values);
        // Copied out while the lock is held, so that SetLogLevel can run after its release without
        // touching m_values.
        logLevel = m_values.logLevel;
    }
    SetLogLevel(logLevel);
}

// The copy is taken inside the locked change, so what goes to the file is the set this change
// produced. The file is written after the lock is released, so readers of Values do not wait for
// it.
void CProgramSettings::ChangeWebSettings(const std::function<void(SettingsValues&)>& change) {
    SettingsValues saved;
    Update([&](SettingsValues& values) {
        change(values);
        saved = values;
    });
    WriteWeb(saved);
}

// Works on a copy and publishes it in one step at the end, so other threads see the old set or the
// new one, not a mixture. A change made elsewhere in between would be overwritten, so this belongs
// before such changes begin.
void CProgramSettings::ReadStartupSettings() {
    SettingsValues values = Values();
    ReadConnection(values);
    MoveOldDisplayFilter();
    values.logLevel = ReadBackInt(kSettings, kLogLevel, 0);
    values.displayAlwaysEndOfList =
        ReadBackBool(kSettings, kDisplayAlwaysEndOfList, values.displayAlwaysEndOfList);
    DeleteIniKey(kSettings, "BListAlwaysAtEnd");
    values.displaySexColorBackground = ReadBackBool(kSettings, "BDisplaySexColorBackground", true);
    ReadBackLanguage();
    values.reducedHandleHeight = ReadBackInt(k2Mon, "ReducedHandleHeight", 30);
    values.useLastReducedPosition = ReadBackBool(k2Mon, "BUseLastReducedPosition", false);
    values.topMostWhenReduced = ReadBackBool(k2Mon, "BTopMostWhenReduced", false);
    ReadWeb(values);
    // Going through Update also hands the LogLevel just read to the log; until this line the log
    // keeps its earlier level.
    Update([&values](SettingsValues& current) { current = values; });
}

LanguageChoice ReadLanguageChoice(const std::string& file) {
    return ParseLanguageChoice(ReadIniString(kSettings, kLanguage, "", file)).value_or(LanguageChoice::Auto);
}

Language ChosenLanguage(const std::string& file) {
    return ChooseLanguage(ReadLanguageChoice(file), MessagesLocaleName());
}

void CProgramSettings::LoadFilterSettings(const FilterSettingsHooks& hooks) {
    const bool discard = ReadBackBool(kFilters, "BDiscardUnfilteredRaces", false);
    // Calling an empty std::function throws std::bad_function_call, so each hook is tested before
    // use.
    if (hooks.setDiscardUnfilteredRaces) {
        hooks.setDiscardUnfilteredRaces(discard);
    }
    WriteLog(100, "Filters: BDiscardUnfilteredRaces: %s", discard ? "YES" : "NO");

    const std::string allRaces = ReadIniString(kFilters, kAllRacesFilterString, "");
    if (hooks.setAllRacesFilter) {
        hooks.setAllRacesFilter(allRaces);
    }
    WriteLog(100, "Filters: AllRacesFilterString: %s", allRaces.c_str());

    for (int n = 1; n <= kRaceFilterKeys; ++n) {
        const std::string text =
            ReadIniString(kFilters, "RaceFilterString_" + std::to_string(n), kNoRaceFilter);
        // A gap does not end the search: with filters under 1 and 3 and none under 2, the hook is
        // called twice, first with 1's text, then with 3's.
        if (text == kNoRaceFilter) {
            continue;
        }
        WriteLog(100, "Filters: Adding filter: %s", text.c_str());
        if (hooks.addRaceFilter) {
            hooks.addRaceFilter(text);
        }
    }
}

// The order matters: the first step sets the log level before the banner is written, and moves an
// old all-races filter to the key that the last step reads.
void CProgramSettings::RunSettingsStartup(const FilterSettingsHooks& hooks) {
    ReadStartupSettings();
    WriteStartBanner();
    LoadFilterSettings(hooks);
}

void CProgramSettings::RereadLiveSettings() {
    const SettingsValues current = Values();
    const int logLevel = ReadIniInt(kSettings, kLogLevel, current.logLevel);
    const bool endOfList = ReadIniBool(kSettings, kDisplayAlwaysEndOfList, current.displayAlwaysEndOfList);
    // Assigns just the two fields read, not the whole copy taken above, so a change made by
    // another thread during the file reads survives.
    Update([&](SettingsValues& values) {
        values.logLevel = logLevel;
        values.displayAlwaysEndOfList = endOfList;
    });
}

int CProgramSettings::ReadTimeoutConnectSeconds() {
    int seconds = ReadIniInt(kConnection, kTimeoutConnectSeconds, Values().timeoutConnectSeconds);
    // A file value of 0 or -5 becomes 2 here, and the lines below put that 2 in memory and in the
    // file as well as returning it.
    if (seconds <= 0) {
        seconds = kDefaultTimeoutConnectSeconds;
    }
    Update([seconds](SettingsValues& values) { values.timeoutConnectSeconds = seconds; });
    WriteIniInt(kConnection, kTimeoutConnectSeconds, seconds);
    return seconds;
}

void CProgramSettings::SaveConnectionSettings(const std::string& host, int port, int reconnectSeconds) {
    SettingsValues saved;
    // All three change under one lock, so a thread that takes Values cannot pair the new host with
    // the old port.
    Update([&](SettingsValues& values) {
        values.host = host;
        values.port = port;
        values.reconnectSeconds = reconnectSeconds;
        saved = values;
    });
    WriteConnection(saved);
}

void CProgramSettings::SaveWebSettings(bool enabled, int port, const std::string& address) {
    ChangeWebSettings([&](SettingsValues& values) {
        values.webEnabled = enabled;
        values.webPort = port;
        values.webAddress = address;
    });
}

void CProgramSettings::SaveRemoteControl(bool enabled) {
    ChangeWebSettings([enabled](SettingsValues& values) {
        values.webRemoteControl = enabled;
        // A token that is long enough stays, and turning the remote off does not clear it, so
        // switching off and on again keeps the same token.
        if (enabled && values.webRemoteToken.size() < kRemoteTokenMinimumDigits) {
            values.webRemoteToken = NewSecretToken();
        }
    });
}

void CProgramSettings::RenewRemoteToken() {
    ChangeWebSettings([](SettingsValues& values) { values.webRemoteToken = NewSecretToken(); });
}

void CProgramSettings::SaveShareHost(const std::string& host) {
    ChangeWebSettings([&host](SettingsValues& values) { values.webShareHost = host; });
}
