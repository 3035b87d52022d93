#!/usr/bin/env bash
# Builds Brevane and starts it on this display with its built-in demo race. Extra arguments go to
# the program. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
brevane_install_deps

build=${BREVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target brevane brevane_program_folder

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; to run Brevane on a virtual one: xvfb-run -a -s '-screen 0 1920x1080x24' $build/bin/brevane --demo" >&2
  exit 1
fi
# Placing the display on a chosen monitor needs X11; XWayland gives it under Wayland.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$build/bin/brevane" --demo "$@"
