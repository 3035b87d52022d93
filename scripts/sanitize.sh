#!/usr/bin/env bash
# Builds and runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# (san-build-asan), then the tests labelled "threads" (tests/CMakeLists.txt) under
# ThreadSanitizer (san-build-tsan). Not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
brevane_install_deps

jobs=${BREVANE_JOBS:-6}

# Without -Werror: GCC 12 reports false -Wrestrict warnings in std::string code once the
# sanitizers are on, and these builds look for run-time faults, not warnings. The build runs
# programs of its own (the flags, the help document) without leak checks: GCC 12's LeakSanitizer
# crashes while it scans the threads of the help document's renderer; the tests are what this
# looks at.
configure_and_build() {
  local build=$1 sanitizers=$2
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANE_WERROR=OFF \
    -DBREVANE_SANITIZE="$sanitizers"
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$jobs"
}

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:suppressions=$PWD/fuzz/ubsan-suppressions.txt}

# Both stages run even when the first fails; the exit status reports either failing.
status=0
configure_and_build san-build-asan address,undefined
ctest --test-dir san-build-asan --output-on-failure -j "$jobs" --timeout 600 || status=1

configure_and_build san-build-tsan thread
ctest --test-dir san-build-tsan --output-on-failure -j "$jobs" --timeout 600 -L '^threads$' || status=1
exit $status
