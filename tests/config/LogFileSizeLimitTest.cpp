// The log on a disk that is full: a message is lost whole and the next starts its own line.
#include <csignal>
#include <filesystem>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "config/Log.h"
#include "support/LogFixture.h"

namespace {

using LogFileSizeLimitTest = LogFixture;

// Files of this process may grow to `bytes` and no further, as on a disk that is full from there on:
// a write across the limit stores what fits and reports the rest as failed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(LogFileSizeLimitTest, AMessageTheDiskCannotHoldIsLostWholeAndTheNextStartsItsOwnLine) {
    WriteLog(0, "first");
    const auto size = std::filesystem::file_size(m_sandbox.LogPath());
    {
        const FileSizeLimit full(size + 20);
        WriteLog(0, "a message longer than the room left on the disk");
        EXPECT_EQ(LogText(), Line("first"));
    }
    WriteLog(0, "after");
    EXPECT_EQ(LogText(), Line("first") + Line("after"));
}

} // namespace
