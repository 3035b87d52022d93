#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<Name>Fuzz.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each one for the given number of seconds with its seed
# corpus fuzz/corpus/<Name>/. New inputs go to fuzz-build/corpus/<Name>/, findings to
# fuzz-build/findings/. Not part of ./test.sh.
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]   e.g. scripts/fuzz.sh 60 ResultParserFuzz
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
BREVANE_PACKAGES+=(clang-14)
brevane_install_deps

seconds=${1:-600}
shift || true
build=${BREVANE_FUZZ_BUILD_DIR:-fuzz-build}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVANE_FUZZ=ON -DBREVANE_UI=OFF -DBUILD_TESTING=OFF
cmake --build "$build" -j "${BREVANE_JOBS:-6}"

# Undefined behaviour counts as a finding, not just a printed warning.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$build/findings"
status=0
for source in fuzz/*Fuzz.cpp; do
  target=$(basename "$source" .cpp)
  if [ $# -gt 0 ] && [[ " $* " != *" $target "* ]]; then
    continue
  fi
  name=${target%Fuzz}
  mkdir -p "$build/corpus/$name"
  echo "== $target for ${seconds}s"
  "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$build/corpus/$name" "fuzz/corpus/$name" || status=1
done
exit $status
