// Lowers the calling thread's scheduling priority on Windows.
#include "platform/ThreadPriority.h"

#include <windows.h>

void YieldToOtherThreads() {
    // A failure leaves the thread as it was, which only costs the display a little smoothness.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}
