#!/usr/bin/env bash
# Runs the end-to-end test program on a virtual X display that has a notification area (trayer),
# so the program's tray icon, tooltip and menu are real. Arguments: the test program and its options.
set -euo pipefail
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  trayer --edge top --align right --widthtype pixel --width 160 --heighttype pixel --height 32 \
    --transparent false --tint 0x303030 >/dev/null 2>&1 &
  tray=$!
  deadline=$((SECONDS + 60))
  until xdotool search --class trayer >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { echo "trayer did not start" >&2; kill $tray; exit 1; }
    sleep 0.05
  done
  status=0
  "$0" "$@" || status=$?
  kill $tray 2>/dev/null || true
  exit $status' "$@"
