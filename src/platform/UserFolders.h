#pragma once

#include <string>

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, otherwise the home folder
// + "/.local/share". Empty when neither is known.
std::string UserDataHome();

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise the
// home folder + "/.config". Empty when neither is known.
std::string UserConfigHome();

// A folder private to this user for the current logon: $XDG_RUNTIME_DIR when it is an absolute
// path, otherwise "/tmp/brevane-<uid>" (created with owner-only access when missing). Empty when
// no such folder can be had.
std::string UserRuntimeFolder();
