// The current user's Run key entries, and whether the user turned one off in Windows.
#include "platform/RunAtLogin.h"

#include <vector>

#include <windows.h>

#include "platform/Utf16Windows.h"

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the Startup page of the Task Manager and of the Settings keeps an entry turned off: a
// binary value of the same name whose first byte is odd (3) while it is off.
constexpr const wchar_t* kApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool TurnedOffByTheUser(const std::wstring& name) {
    BYTE state[12] = {};
    DWORD size = sizeof state;
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, name.c_str(), RRF_RT_REG_BINARY,
                                          nullptr, state, &size);
    return (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && size > 0 && (state[0] & 1) != 0;
}

} // namespace

std::optional<std::string> RunAtLoginCommand(const std::string& name) {
    const std::wstring wideName = Utf16(name);
    if (TurnedOffByTheUser(wideName)) {
        return std::nullopt;
    }
    // As long as the value is: it is asked for its size first.
    const DWORD types = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, wideName.c_str(), types, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<wchar_t> command(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(command.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, wideName.c_str(), types, nullptr, command.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return Utf8(command.data());
}

bool SetRunAtLogin(const std::string& name, const std::string& command) {
    const std::wstring wideName = Utf16(name);
    const std::wstring value = Utf16(command);
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    // Turned on again here, it is no longer turned off in the Startup page either.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, wideName.c_str());
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, wideName.c_str(), REG_SZ, value.c_str(), bytes) ==
           ERROR_SUCCESS;
}

bool RemoveRunAtLogin(const std::string& name) {
    const std::wstring wideName = Utf16(name);
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, wideName.c_str());
    const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, wideName.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
