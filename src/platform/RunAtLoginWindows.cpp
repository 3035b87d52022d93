#include "platform/RunAtLogin.h"

#include <windows.h>

#include "platform/Utf16Windows.h"

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

} // namespace

std::optional<std::string> RunAtLoginCommand(const std::string& name) {
    wchar_t command[2048];
    DWORD size = sizeof command;
    if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, Utf16(name).c_str(), RRF_RT_REG_SZ, nullptr, command,
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return Utf8(command);
}

bool SetRunAtLogin(const std::string& name, const std::string& command) {
    const std::wstring value = Utf16(command);
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, Utf16(name).c_str(), REG_SZ, value.c_str(), bytes) ==
           ERROR_SUCCESS;
}

bool RemoveRunAtLogin(const std::string& name) {
    const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, Utf16(name).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
