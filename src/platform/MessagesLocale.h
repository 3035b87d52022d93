#pragma once

#include <string>

// The name of the locale the C library takes for messages: $LC_ALL, else $LC_MESSAGES, else
// $LANG, the first that is set and not empty. Empty when none is.
std::string MessagesLocaleName();
