// Background work on Windows: the heap's free pages back to the system, a thread's lower priority.
#include "platform/Background.h"

#include <malloc.h>
#include <windows.h>

void ReturnFreeMemory() {
    _heapmin();
}

void LowerThisThreadsPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}
