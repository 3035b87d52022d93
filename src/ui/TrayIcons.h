#pragma once

#include <QIcon>
#include <QPixmap>

// Resource numbers of the three tray icons.
constexpr int IDI_NOT_CONNECTED = 131;
constexpr int IDI_CONNECTED = 132;
constexpr int IDI_CONNECTING = 133;

// A clock in the corner of the connected icon: connected, but the timing software has been silent
// for longer than it should.
enum class TrayBadge {
    None,
    Silent,
};

// An icon drawn at the sizes notification areas and dialogs ask for. Any number other than
// IDI_CONNECTED and IDI_CONNECTING gives the not-connected icon.
QIcon TrayIcon(int iconId, TrayBadge badge = TrayBadge::None);

// The icon that shows a connection state: IDI_NOT_CONNECTED for any state but connected and
// connecting.
int TrayIconFor(int state);

// One size of it, square.
QPixmap DrawTrayIcon(int iconId, int size, TrayBadge badge = TrayBadge::None);
