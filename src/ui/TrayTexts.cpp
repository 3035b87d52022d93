// The tray menu's entries, the tooltips of each connection state and their notes, in the current language.
#include "ui/TrayTexts.h"

#include <array>
#include <cstdio>

#include "intake/WindowMessages.h"

namespace {

// Keeps the tray menu and the status texts as French and English pairs, and builds the tooltips
// from them. TrayToolTip takes its first line from StateText, adds the stale text and cuts the
// result. TrayToolTipWithNote puts a note, such as those of RecordPauseNote and RelayStoppedNote,
// below the finished tip. The language is looked up at each call, so texts must be asked for again
// after it changes.
constexpr std::array kEntries{
    TrayMenuEntry{ID_TRAY_DISPLAY_SETTINGS, {"Afficher les r\xE9glages...", "Display settings..."}},
    TrayMenuEntry{ID_TRAY_CONNECTION, {"Param\xE8tres de connexion...", "Connection Parameters..."}},
    TrayMenuEntry{0, {}},
    TrayMenuEntry{ID_TRAY_DISPLAY, {"Afficher", "Display"}},
    TrayMenuEntry{ID_TRAY_CLEAR_RESULTS, {"Effacer les r\xE9sultats", "Clear results"}},
    TrayMenuEntry{ID_TRAY_WEB_DISPLAY, {"Affichage web...", "Web display..."}},
    TrayMenuEntry{ID_TRAY_WEB_OPEN,
                  {"Ouvrir l'affichage web dans le navigateur", "Open the web display in the browser"}},
    TrayMenuEntry{0, {}},
    TrayMenuEntry{ID_TRAY_START_AT_LOGIN, {"D\xE9marrer \xE0 l'ouverture de session", "Start at login"}},
    TrayMenuEntry{0, {}},
    TrayMenuEntry{ID_TRAY_EXIT, {"Quitter", "Exit"}},
    TrayMenuEntry{0, {}},
    TrayMenuEntry{ID_APP_ABOUT, {"A propos....", "About...."}},
};

constexpr TextPair kNotConnected{"Non connect\xE9", "Not connected"};
// Both languages must keep %s before %d, because StateText passes the host and then the port to
// whichever is chosen.
constexpr TextPair kConnected{"Connect\xE9 \xE0 %s sur le port %d", "Connected to %s on port %d"};
constexpr TextPair kConnecting{"Connexion \xE0 %s sur le port %d", "Connecting to %s on port %d"};

// The literal is split after \xE9 because a hex escape swallows every hex digit that follows, and
// the next letter, e, is one. The c in kRecordFailed needs the same split.
constexpr TextPair kRecordLocked{"Enregistrement en pause : base verrouill\xE9"
                                 "e",
                                 "Recording paused: database locked"};
constexpr TextPair kRecordDamaged{"Enregistrement en pause : base endommag\xE9"
                                  "e",
                                  "Recording paused: database damaged"};
constexpr TextPair kRecordReadOnly{"Enregistrement en pause : base en lecture seule",
                                   "Recording paused: database read-only"};
constexpr TextPair kRecordDiskFull{"Enregistrement en pause : disque plein", "Recording paused: disk full"};
constexpr TextPair kRecordFailed{"Enregistrement en pause : erreur d'\xE9"
                                 "criture",
                                 "Recording paused: write error"};

// Any state other than connected and connecting gives the fixed text, without host or port.
std::string StateText(int state, const std::string& host, int port) {
    const TextPair* format = nullptr;
    if (state == CONNECTION_CONNECTED) {
        format = &kConnected;
    } else if (state == CONNECTION_CONNECTING) {
        format = &kConnecting;
    } else {
        return std::string(Tr(kNotConnected));
    }
    // The copy guarantees the terminating zero that snprintf needs in its format.
    const std::string pattern(Tr(*format));
    // With no buffer, snprintf only returns the length needed, not counting the terminating zero.
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), host.c_str(), port);
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra 1 is room for the terminating zero, which lands on the one the string already
    // keeps after its last character.
    std::snprintf(text.data(), text.size() + 1, pattern.c_str(), host.c_str(), port);
    return text;
}

} // namespace

int TrayMenuId() {
    return IsFrench() ? IDR_TRAY_MENU_FRENCH : IDR_TRAY_MENU_ENGLISH;
}

std::span<const TrayMenuEntry> TrayMenuEntries() {
    // The table has static storage, so the span stays valid for the whole run.
    return kEntries;
}

std::string TrayToolTip(int state, const std::string& host, int port, std::string_view staleText) {
    std::string tip = "Brevane - " + StateText(state, host, port);
    if (!staleText.empty()) {
        tip.append("\n").append(staleText);
    }
    // One byte is one character in Windows-1252, so the cut cannot split one. The end is lost
    // first: a first line of 42 characters and the newline leave 84 for the stale text.
    if (tip.size() > kTrayToolTipMax) {
        tip.resize(kTrayToolTipMax);
    }
    return tip;
}

std::string RecordPauseNote(RecordPause pause) {
    switch (pause) {
    case RecordPause::None:
        return {};
    case RecordPause::Locked:
        return std::string(Tr(kRecordLocked));
    case RecordPause::Damaged:
        return std::string(Tr(kRecordDamaged));
    case RecordPause::ReadOnly:
        return std::string(Tr(kRecordReadOnly));
    case RecordPause::DiskFull:
        return std::string(Tr(kRecordDiskFull));
    // Shares the return below the switch, so an unlisted value also reads as a write error.
    case RecordPause::Failed:
        break;
    }
    return std::string(Tr(kRecordFailed));
}

std::string RelayStoppedNote() {
    static constexpr TextPair kRelayStopped{
        "Relais arr\xEAt\xE9 : les changements attendent (voir le journal)",
        "Relay stopped: the changes wait (see the log)"};
    return std::string(Tr(kRelayStopped));
}

std::string TrayToolTipWithNote(const std::string& tip, const std::string& note) {
    return note.empty() ? tip : tip + "\n" + note;
}
