// Background work on glibc systems: heap pages back to the system, a thread's lower priority.
#include "platform/Background.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

void ReturnFreeMemory() {
    malloc_trim(0);
}

void LowerThisThreadsPriority() {
    // On Linux a thread has a niceness of its own, named by its thread id; a failure leaves it as it was.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}
