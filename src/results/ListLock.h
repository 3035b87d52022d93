#pragma once

#include "config/NamedMutex.h"

// The name of the lock that brackets every addition to the result list and every re-positioning
// (CDisplayState holds one): another holder of a lock of that name never sees the list half
// changed.
constexpr const char* kListLockName = "LbOutput";

// How long a list change waits for the lock before it goes on without it.
constexpr int kListLockTimeoutMs = 2000;
