#pragma once

#include <string>

// The folder under which an installed program keeps its data folder: on Linux the user's data
// folder ($XDG_DATA_HOME when it is an absolute path, otherwise the home folder +
// "/.local/share"), on Windows the machine-wide common application data folder (C:/ProgramData).
// Empty when it is not known.
std::string ApplicationDataHome();

// Linux alone:

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise the
// home folder + "/.config". Empty when neither is known.
std::string UserConfigHome();

// A folder private to this user for the current logon: $XDG_RUNTIME_DIR when it is an absolute
// path, otherwise "/tmp/brevane-<uid>" (created with owner-only access when missing). Empty when
// no such folder can be had.
std::string UserRuntimeFolder();
