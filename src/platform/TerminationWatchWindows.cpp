// Windows' console, log-off and shut-down events turned into a call, for an orderly shutdown.
#include "platform/TerminationWatch.h"

#include <mutex>

#include <windows.h>

// Windows calls the console handler on a thread it makes for each event.
struct CTerminationWatch::State {
    Handler handler;
    bool handled = false;
};

namespace {

std::mutex g_mutex;
CTerminationWatch::State* g_watching = nullptr;

const char* EventName(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return "Ctrl+C";
    case CTRL_BREAK_EVENT:
        return "Ctrl+Break";
    case CTRL_CLOSE_EVENT:
        return "console close";
    case CTRL_LOGOFF_EVENT:
        return "log-off";
    default:
        return "shut-down";
    }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    {
        const std::lock_guard lock(g_mutex);
        if (g_watching == nullptr || g_watching->handled) {
            // A second request finds the program still there: the system's default ends it.
            return FALSE;
        }
        g_watching->handled = true;
        g_watching->handler(EventName(event));
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        return TRUE;
    }
    // Returning lets Windows end the process at once: the program's own exit ends it instead.
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

CTerminationWatch::CTerminationWatch(Handler handler) : m_state(std::make_unique<State>()) {
    m_state->handler = std::move(handler);
    const std::lock_guard lock(g_mutex);
    g_watching = m_state.get();
    if (!::SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
        g_watching = nullptr;
    }
}

CTerminationWatch::~CTerminationWatch() {
    const std::lock_guard lock(g_mutex);
    if (g_watching == m_state.get()) {
        ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
        g_watching = nullptr;
    }
}

bool CTerminationWatch::Installed() const {
    const std::lock_guard lock(g_mutex);
    return g_watching == m_state.get();
}
