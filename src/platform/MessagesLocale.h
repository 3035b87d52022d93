#pragma once

#include <string>

// The name of the locale the user's messages are in: on Linux the one the C library takes ($LC_ALL,
// else $LC_MESSAGES, else $LANG, the first that is set and not empty), on Windows the language of
// the user's interface ("fr-FR"). Empty when none is known.
std::string MessagesLocaleName();
