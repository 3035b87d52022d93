#pragma once

#include <QIcon>
#include <QPixmap>

// Resource numbers of the three tray icons. Each equals the connection state it shows.
constexpr int IDI_NOT_CONNECTED = 131;
constexpr int IDI_CONNECTED = 132;
constexpr int IDI_CONNECTING = 133;

// The icon of a connection state, drawn at the sizes notification areas and dialogs ask for.
// Any number other than IDI_CONNECTED and IDI_CONNECTING gives the not-connected icon.
QIcon TrayIcon(int iconId);

// One size of it, square.
QPixmap DrawTrayIcon(int iconId, int size);
