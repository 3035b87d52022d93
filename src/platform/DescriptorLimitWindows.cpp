// The descriptor limit on Windows: sockets and files opened through the system have none to raise.
#include "platform/DescriptorLimit.h"

long RaiseDescriptorLimit() {
    // Only the C runtime's own file numbers are limited (to 512 by default), and nothing here opens
    // files through them; sockets are system handles, limited by memory alone.
    return -1;
}

long DescriptorLimit() {
    return -1;
}
