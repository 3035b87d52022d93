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
    // A page that answers no ping for this long is gone.
    int silenceMs = 45000;
    // How often pages are pinged and greeted.
    int watchMs = 15000;
};
