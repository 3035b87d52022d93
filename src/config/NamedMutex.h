#pragma once

#include <memory>
#include <string>

// A timed, recursive lock shared by every CNamedMutex of the same name in the process. The holding
// thread may lock it again at once; each Lock is matched by an Unlock.
// Threads: any; a lock is held by the thread that took it.
class CNamedMutex {
public:
    explicit CNamedMutex(const std::string& name);
    ~CNamedMutex();
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    // Waits at most timeoutMs. When another holder had the lock, the caller pauses a further 20 ms
    // once it has it, to let the previous holder's work settle. False on time-out.
    bool Lock(int timeoutMs);
    // False when the calling thread does not hold the lock.
    bool Unlock();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// A named lock that can be switched off: while disabled, guards take no lock.
class CResourceMutex {
public:
    CResourceMutex(const std::string& name, bool enabled);
    virtual ~CResourceMutex() = default;

    const std::string& Name() const { return m_name; }
    bool IsEnabled() const { return m_enabled; }
    CNamedMutex& Mutex() { return m_mutex; }

private:
    CNamedMutex m_mutex;
    std::string m_name;
    bool m_enabled;
};

// Holds a CResourceMutex for one scope. When the wait times out the scope goes on unlocked.
class CResourceLock {
public:
    CResourceLock(CResourceMutex& resource, int timeoutMs);
    ~CResourceLock();
    CResourceLock(const CResourceLock&) = delete;
    CResourceLock& operator=(const CResourceLock&) = delete;

    bool IsLocked() const { return m_locked; }

private:
    CResourceMutex& m_resource;
    bool m_locked;
};
