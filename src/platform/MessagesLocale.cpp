// The locale of the user's messages on Linux, from the environment as the C library reads it.
#include "platform/MessagesLocale.h"

#include <cstdlib>

std::string MessagesLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') {
            return value;
        }
    }
    return {};
}
