#pragma once

#include <QtGlobal>

// What the web server allows each client, whatever the client does.
struct CWebLimits {
    // Connections open at once; more are closed as they come.
    int maxConnections = 2048;
    // A request line and its headers, buffered until the request is whole.
    qint64 maxRequestBytes = 16 * 1024;
    // To send a request, or the next one after an answer.
    int requestMs = 10000;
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
