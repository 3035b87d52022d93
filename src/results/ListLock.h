#pragma once

#include "config/NamedMutex.h"

// The lock "LbOutput" that brackets every addition to the result list and every re-positioning,
// so another holder of a lock of that name never sees the list half changed. One for the run.
CResourceMutex& ListLock();

// How long a list change waits for the lock before it goes on without it.
constexpr int kListLockTimeoutMs = 2000;
