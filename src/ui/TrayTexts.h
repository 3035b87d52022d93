#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/Language.h"
#include "record/RecordStatus.h"

// Command numbers of the tray menu and the About box.
constexpr int ID_TRAY_EXIT = 32771;
constexpr int ID_TRAY_DISPLAY_SETTINGS = 32772;
// Handled like ID_TRAY_DISPLAY; no menu item carries it.
constexpr int ID_TRAY_DISPLAY_TOGGLE = 32773;
constexpr int ID_TRAY_CONNECTION = 32774;
constexpr int ID_TRAY_DISPLAY = 32777;
constexpr int ID_TRAY_CLEAR_RESULTS = 32778;
// Checked while the program starts at login.
constexpr int ID_TRAY_START_AT_LOGIN = 32779;
constexpr int ID_TRAY_WEB_DISPLAY = 32780;
constexpr int ID_TRAY_WEB_OPEN = 32781;
constexpr int ID_APP_ABOUT = 57664;

// The tray menu in each language; the same number identifies the tray icon.
constexpr int IDR_TRAY_MENU_FRENCH = 130;
constexpr int IDR_TRAY_MENU_ENGLISH = 131;

int TrayMenuId();

// One item of the tray menu, in menu order. A command of 0 is a separator.
struct TrayMenuEntry {
    int command;
    TextPair text;
};

std::span<const TrayMenuEntry> TrayMenuEntries();

// The tooltips hold at most this many characters.
constexpr std::size_t kTrayToolTipMax = 127;

// "Brevane - " and the text of a connection state, in the current language, Windows-1252,
// cut to kTrayToolTipMax characters. Host and port are those the state is about. A stale text
// (LinkStatusText) goes on a second line.
std::string TrayToolTip(int state, const std::string& host, int port, std::string_view staleText = {});

// The messages when the start-at-login entry could not be written or removed; its path follows.
inline constexpr TextPair kAutostartNotWritten{"Impossible d'\xE9"
                                               "crire le fichier de d\xE9marrage automatique :\n  ",
                                               "Cannot write the start-at-login file:\n  "};
inline constexpr TextPair kAutostartNotRemoved{
    "Impossible de supprimer le fichier de d\xE9marrage automatique :\n  ",
    "Cannot remove the start-at-login file:\n  "};

// What the tooltip adds while the record is paused, in the current language, Windows-1252; empty
// while it records.
std::string RecordPauseNote(RecordPause pause);

// What the tooltip adds while publishing to the relay is stopped, in the current language,
// Windows-1252: a short note, the relay's own words being in the log.
std::string RelayStoppedNote();

// The connection tooltip with the record's note, when there is one, on a line of its own. The note
// is short and our own, and is not cut with the tooltip: the link's line may already fill it.
std::string TrayToolTipWithNote(const std::string& tip, const std::string& note);
