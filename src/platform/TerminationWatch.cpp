// SIGTERM and SIGINT turned into a call on a thread of the watch's own, for an orderly shutdown.
#include "platform/TerminationWatch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGINT};

// The write end for the signal handler; -1 while no watch listens.
std::atomic<int> g_writeEnd{-1};

void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request; nothing is lost by dropping this one.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

bool SetHandler(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kHandledSignals) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

const char* SignalName(int signalNumber) {
    return signalNumber == SIGINT ? "SIGINT" : "SIGTERM";
}

} // namespace

// The signal handler only writes a byte to a pipe; the watch's thread reads it and calls the
// handler, and ends when the write end is closed.
struct CTerminationWatch::State {
    int pipe[2] = {-1, -1};
    bool installed = false;
    std::thread reader;
};

CTerminationWatch::CTerminationWatch(Handler handler) : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    if (::pipe2(state.pipe, O_CLOEXEC) != 0) {
        state.pipe[0] = state.pipe[1] = -1;
        return;
    }
    g_writeEnd = state.pipe[1];
    if (!SetHandler(OnTerminationSignal, SA_RESTART | SA_RESETHAND)) {
        SetHandler(SIG_DFL, 0);
        return;
    }
    state.installed = true;
    state.reader = std::thread([readEnd = state.pipe[0], handler = std::move(handler)] {
        unsigned char byte = 0;
        ssize_t n = 0;
        while ((n = ::read(readEnd, &byte, 1)) == 1 || (n < 0 && errno == EINTR)) {
            if (n == 1) {
                handler(SignalName(byte));
            }
        }
    });
}

CTerminationWatch::~CTerminationWatch() {
    State& state = *m_state;
    if (state.installed) {
        SetHandler(SIG_DFL, 0);
    }
    g_writeEnd = -1;
    if (state.pipe[1] >= 0) {
        ::close(state.pipe[1]);
    }
    if (state.reader.joinable()) {
        state.reader.join();
    }
    if (state.pipe[0] >= 0) {
        ::close(state.pipe[0]);
    }
}

bool CTerminationWatch::Installed() const {
    return m_state->installed;
}
