#pragma once

#include <string>

#include "platform/Socket.h"

// Sockets set up as the program's own never are, for peers that misbehave on purpose. The system's
// socket headers stay in RawSockets.cpp (RawSocketsWindows.cpp): their macros would clash with
// the program's names.

// A connection to 127.0.0.1:port with a receive window of a few kilobytes, the request sent on it;
// kNoSocket when either failed.
SocketHandle ConnectWithTinyWindow(int port, const std::string& request);

// A listener on 127.0.0.1 with no room in its queue of connections; kNoSocket on failure.
SocketHandle ListenWithoutQueue();
