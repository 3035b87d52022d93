# Shared by the steps of scripts/windows.sh: where things are, progress lines, failures.

windows_cache=${BREVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevane-windows}
windows_build=${BREVANE_WINDOWS_BUILD_DIR:-$top/build-windows}
windows_qt=$windows_cache/qt
windows_sysroot=$windows_cache/sysroot
windows_jobs=$(nproc)
# Debian's wine64 package keeps its loader off the PATH.
windows_wine=${BREVANE_WINE:-/usr/lib/wine/wine64}
windows_wineserver=$(dirname "$windows_wine")/wineserver

windows_step() {
  echo "windows.sh: $*"
}

windows_fail() {
  echo "windows.sh: $*" >&2
  exit 1
}

# Runs a noisy command with its output in a log file; shows the log's end when it fails.
windows_logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    windows_fail "failed: $* (whole output in $log)"
  fi
}

# The cache is there once the toolchain was built whole; a part a later version adds is built by
# the toolchain verb, which the build verb runs first.
windows_toolchain_ready() {
  [ -f "$windows_cache/stamps/toolchain" ] || return 1
  # A cache made by another recipe is used all the same (rebuilding takes long and needs the
  # third-party tarballs), but not silently.
  if [ "$(cat "$windows_cache/stamps/toolchain")" != "$(windows_recipe)" ]; then
    windows_step "note: the toolchain recipe changed since $windows_cache was built;" \
      "remove that folder to build it again"
  fi
}

# What the cache is made from: the toolchain script and the cross-compiling file.
windows_recipe() {
  cat "$top/scripts/windows/toolchain.sh" "$top/scripts/windows/mingw-w64.cmake" | sha256sum | cut -d' ' -f1
}
