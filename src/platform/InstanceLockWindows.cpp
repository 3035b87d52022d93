// The single-instance lock on Windows: a named mutex of this logon.
#include "platform/InstanceLock.h"

#include <windows.h>

#include "platform/Utf16Windows.h"

bool HoldInstanceLock(const std::string& name) {
    // Owned from the start; a name without a namespace prefix is seen within this logon alone.
    const HANDLE mutex = ::CreateMutexW(nullptr, TRUE, Utf16(name).c_str());
    if (mutex == nullptr) {
        return false;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    // The handle stays open on purpose: the mutex lives as long as the process.
    return true;
}
