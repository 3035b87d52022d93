#pragma once

// The messages the program's threads and windows exchange, with the values the timing-software
// side and the resource numbers expect. On this platform they name queued calls rather than
// window messages, but they keep their values so that logs and tests speak of the same numbers.
enum WindowMessage : int {
    WM_USER = 1024,
    WM_SHOW_DISPLAY_SETTINGS = WM_USER,           // display window to main frame, on double-click
    WM_RESULT_LINE = WM_USER + 1,                 // connection thread to display window: one line
    WM_CONNECTION_STATE = WM_USER + 2,            // connection thread to main frame: a ConnectionState
    WM_INFO_LINE = WM_USER + 3,                   // connection thread to display window: an "NFO" line
    WM_REFRESH_INFORMATION_CHOICES = WM_USER + 4, // display window to main frame, after "NFO:8"
    WM_TRAY_NOTIFY = WM_USER + 10,                // tray icon to main frame
};

// The connection thread's states; each is also the resource number of the tray icon showing it.
enum ConnectionState : int {
    CONNECTION_NOT_CONNECTED = 131, // an attempt failed; waiting before the next one
    CONNECTION_CONNECTED = 132,
    CONNECTION_CONNECTING = 133, // an attempt starts
};
