#!/usr/bin/env bash
# Builds Brevane for Windows on this Debian machine and tests it under wine.
#   scripts/windows.sh [toolchain] [build] [test] [package]    no verb: all four, in that order
# toolchain: mingw-w64 Qt, libjpeg-turbo, SQLite, GoogleTest and Benchmark, built once into a cache
#            outside the checkout ($BREVANE_WINDOWS_CACHE, default ~/.cache/brevane-windows)
# build:     the program, its tools, tests and benchmarks in build-windows/
# test:      the Windows tests under wine64 on Xvfb, each program in a fresh wine prefix
# package:   build-windows/Brevane-VERSION-windows.zip and Brevane-VERSION-setup.exe
# --if-cached first: when the toolchain cache is missing, say so and do nothing (for CI).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# shellcheck source=scripts/windows/common.sh
source scripts/windows/common.sh

if [ "${1:-}" = --if-cached ]; then
  shift
  if ! windows_toolchain_ready; then
    windows_step "no Windows toolchain in $windows_cache: the Windows build and its tests are skipped" \
      "(scripts/windows.sh toolchain makes it)"
    exit 0
  fi
fi
verbs=("$@")
[ ${#verbs[@]} -eq 0 ] && verbs=(toolchain build test package)
for verb in "${verbs[@]}"; do
  case $verb in
    toolchain | build | test | package) ;;
    *) windows_fail "unknown verb '$verb' (toolchain, build, test or package)" ;;
  esac
done
for verb in "${verbs[@]}"; do
  # shellcheck source=/dev/null
  source "scripts/windows/$verb.sh"
  "windows_$verb"
done
