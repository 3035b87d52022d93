// Records lines until recording pauses, says why on standard output, then waits for recording to
// resume while the test takes the obstacle away. Arguments: a data folder (the record goes to its
// "records" folder, the log to its "logfiles"), then
//   fsize BYTES  a limit on the size of every file this process writes, as a full disk gives;
//   nobody       run as the unprivileged user when started as root, so that file permissions hold.
// Prints "paused <lines added> <why>", then "resumed"; exits with 0 when recording resumed and
// everything was written, with 3 when it did not pause and 4 when it did not resume.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "config/FileLocations.h"
#include "record/EventRecord.h"

namespace {

using namespace std::chrono_literals;

constexpr int kMaxLines = 100000;

bool LimitFileSize(const char* bytes) {
    // The soft limit only: the test lifts it from outside, as freeing space would.
    const rlimit limit{static_cast<rlim_t>(std::atoll(bytes)), RLIM_INFINITY};
    // Past the limit a write fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool DropPrivileges() {
    constexpr uid_t kNobody = 65534;
    return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

template <typename Condition> bool WaitFor(Condition condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::string mode = argv[2];
    const bool ready =
        mode == "fsize" ? argc == 4 && LimitFileSize(argv[3]) : mode == "nobody" && DropPrivileges();
    if (!ready) {
        return 2;
    }
    SetDataFolderOverride(argv[1]);
    EventRecordOptions options;
    options.folder = std::string(argv[1]) + "/records";
    options.batch = 10ms;
    options.retry = 20ms;
    CEventRecord record(options);
    record.AddConnected();
    int added = 0;
    const std::string text(200, 'x');
    while (record.Status().pause == RecordPause::None && added < kMaxLines) {
        record.AddLine("RES:1 " + std::to_string(added++) + text);
        if (added % 100 == 0) {
            std::this_thread::sleep_for(1ms); // lets the record write as it would at a race
        }
    }
    if (record.Status().pause == RecordPause::None) {
        return 3;
    }
    std::printf("paused %d %s\n", added, std::string(RecordPauseText(record.Status().pause)).c_str());
    std::fflush(stdout);
    if (!WaitFor([&] { return record.Status().pause == RecordPause::None; }, 30s) ||
        !record.WaitUntilWritten(30s)) {
        return 4;
    }
    std::printf("resumed\n");
    return 0;
}
