# Shared by the steps of scripts/windows.sh: where things are, progress lines, failures.

windows_cache=${BREVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevane-windows}
windows_build=${BREVANE_WINDOWS_BUILD_DIR:-$top/build-windows}
windows_qt=$windows_cache/qt
windows_sysroot=$windows_cache/sysroot
windows_jobs=$(nproc)
# Debian's wine64 package keeps its loader off the PATH.
windows_wine=${BREVANE_WINE:-/usr/lib/wine/wine64}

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

# A cache made before a part was added lacks that part's stamp: the toolchain verb then builds
# just that part.
windows_toolchain_ready() {
  [ -f "$windows_cache/stamps/toolchain" ] && [ -f "$windows_cache/stamps/qrencode" ]
}
