#pragma once

#include <QtGlobal>

// What the web server allows each client, whatever the client does.
struct CWebLimits {
    // Connections open at once; more are closed as they come.
    int maxConnections = 2048;
    // Of those, what is kept for the operator's own machine (see MachineAddresses.h): other
    // machines together may not take the last ones.
    int ownMachineRoom = 64;
    // Connections open at once from one other machine (one IPv4 address or IPv6 /64 prefix): one
    // device cannot take the room of everyone else.
    int maxConnectionsPerPeer = 128;
    // Requests one other machine may send: so many a second on average, in bursts of so many;
    // past that it is answered 429 until it slows down.
    int requestsPerSecond = 20;
    int requestBurst = 100;
    // A request line and its headers, buffered until the request is whole; longer is answered 431.
    qint64 maxRequestBytes = 16 * 1024;
    // To send a whole request, from the connection or from the first byte of the next one.
    int requestMs = 2000;
    // Between an answer and the next request's first byte: a browser or a proxy in front keeps its
    // connection for the next request.
    int idleMs = 10000;
    // How long accepting pauses when the system has no descriptor left for a new connection.
    int acceptPauseMs = 250;
    // Drawings waiting for a slow page; past this it has fallen behind and is dropped.
    qint64 maxQueuedBytes = 512 * 1024;
    // What all clients together leave waiting unsent: past this, the large answers (the list of
    // results, a feed reader's first message) are refused for a moment, so that clients that ask
    // and never read cannot make the program hold their answers without end.
    qint64 maxWaitingBytes = 64 * 1024 * 1024;
    // Layouts and sizes drawn at once: each is drawn on the display's thread at every change, so
    // pages asking for yet another size are refused rather than let slow the display down.
    int maxViews = 16;
    // A page that answers no ping for this long is gone.
    int silenceMs = 45000;
    // How often pages are pinged and greeted.
    int watchMs = 15000;
};
