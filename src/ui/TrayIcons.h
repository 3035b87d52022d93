#pragma once

#include <QIcon>
#include <QPixmap>

// Resource numbers of the three tray icons. The first is the program's own icon, its emblem
// (res/brevane.svg); the two others carry a badge for their state.
constexpr int IDI_NOT_CONNECTED = 131;
constexpr int IDI_CONNECTED = 132;
constexpr int IDI_CONNECTING = 133;

// Connected, but the timing software has been silent for longer than it should: the connected
// badge shows a clock on a duller green instead of its check mark.
enum class TrayBadge {
    State,
    Silent,
};

// An icon drawn at the sizes notification areas and dialogs ask for. Any number other than
// IDI_CONNECTED and IDI_CONNECTING gives the not-connected icon.
QIcon TrayIcon(int iconId, TrayBadge badge = TrayBadge::State);

// The icon that shows a connection state: IDI_NOT_CONNECTED for any state but connected and
// connecting.
int TrayIconFor(int state);

// One size of it, square.
QPixmap DrawTrayIcon(int iconId, int size, TrayBadge badge = TrayBadge::State);
