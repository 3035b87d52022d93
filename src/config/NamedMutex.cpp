// A timed, recursive lock shared by name within the process.
#include "config/NamedMutex.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Gives threads a lock with a timeout that its holder may take again. Objects of one name point to
// the same State, where owner and depth record who holds the lock; the inner mutex guards only
// these fields and is not held while the caller works. Each successful Lock needs an Unlock on the
// same thread, which CResourceLock pairs through its constructor and destructor.
struct CNamedMutex::State {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
};

namespace {

constexpr auto kContendedWait = std::chrono::milliseconds(2);
constexpr auto kSettlePause = std::chrono::milliseconds(20);

// Objects of the same name share one state, as named system mutexes do.
std::shared_ptr<CNamedMutex::State> SharedState(const std::string& name) {
    if (name.empty()) {
        return std::make_shared<CNamedMutex::State>();
    }
    static std::mutex registryMutex;
    // Weak pointers let a state die with its last user; the next object of that name then gets a
    // fresh one.
    static std::map<std::string, std::weak_ptr<CNamedMutex::State>> registry;
    std::lock_guard lock(registryMutex);
    std::weak_ptr<CNamedMutex::State>& slot = registry[name];
    std::shared_ptr<CNamedMutex::State> state = slot.lock();
    if (!state) {
        state = std::make_shared<CNamedMutex::State>();
        slot = state;
    }
    return state;
}

} // namespace

CNamedMutex::CNamedMutex(const std::string& name) : m_state(SharedState(name)) {}

CNamedMutex::~CNamedMutex() = default;

bool CNamedMutex::Lock(int timeoutMs) {
    const auto self = std::this_thread::get_id();
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(m_state->mutex);
    bool heldElsewhere = false;
    const bool free = m_state->released.wait_until(lock, start + std::chrono::milliseconds(timeoutMs), [&] {
        const bool mine = m_state->depth == 0 || m_state->owner == self;
        // Remembers whether any check found another owner, since by the time the wait succeeds
        // that is no longer visible.
        heldElsewhere = heldElsewhere || !mine;
        return mine;
    });
    if (!free) {
        return false;
    }
    m_state->owner = self;
    ++m_state->depth;
    // Released before the pause, so other threads can check the state or time out meanwhile.
    lock.unlock();
    // The pause lets another holder's work settle; a call that was only slow (a busy machine
    // holding the thread back) had nobody to wait for.
    if (heldElsewhere && std::chrono::steady_clock::now() - start > kContendedWait) {
        std::this_thread::sleep_for(kSettlePause);
    }
    return true;
}

bool CNamedMutex::Unlock() {
    std::lock_guard lock(m_state->mutex);
    if (m_state->depth == 0 || m_state->owner != std::this_thread::get_id()) {
        return false;
    }
    // After two Locks the first Unlock only lowers the depth to 1; the second frees the lock and
    // wakes the waiters.
    if (--m_state->depth == 0) {
        m_state->owner = {};
        m_state->released.notify_all();
    }
    return true;
}

CResourceMutex::CResourceMutex(const std::string& name, bool enabled)
    : m_mutex(name), m_name(name), m_enabled(enabled) {}

// A disabled resource and a timeout both leave m_locked false, so the destructor releases only
// what was taken.
CResourceLock::CResourceLock(CResourceMutex& resource, int timeoutMs)
    : m_resource(resource), m_locked(resource.IsEnabled() && resource.Mutex().Lock(timeoutMs)) {}

CResourceLock::~CResourceLock() {
    if (m_locked) {
        m_resource.Mutex().Unlock();
    }
}
