// Lowers the calling thread's scheduling priority on Linux: its own nice value.
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kNice = 10;

} // namespace

void YieldToOtherThreads() {
    // On Linux the nice value belongs to each thread, named by its thread id. A failure leaves the
    // thread as it was, which only costs the display a little smoothness.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, kNice);
}
