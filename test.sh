#!/usr/bin/env bash
# Builds Brevane and runs every test. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
brevane_install_deps

scripts/check-format.sh

build=${BREVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANE_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
# The fuzz targets are built (clang, sanitizers) and run over their seeds only: fuzzing itself is
# scripts/fuzz.sh.
BREVANE_FUZZ_BUILD_DIR=${BREVANE_FUZZ_BUILD_DIR:-$build-fuzz} BREVANE_JOBS=$(nproc) scripts/fuzz.sh --check
