#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<Name>Fuzz.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each one for the given number of seconds with its seed
# corpus fuzz/corpus/<Name>/. New inputs go to fuzz-build/corpus/<Name>/, findings to
# fuzz-build/findings/. With --check (what ./test.sh runs) it only builds the targets and runs each
# once over its seed corpus, so that they cannot stop building unnoticed.
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]   e.g. scripts/fuzz.sh 60 ResultParserFuzz
#   scripts/fuzz.sh --check
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
BREVANE_PACKAGES+=(clang-14)
brevane_install_deps

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
seconds=${1:-600}
shift || true
build=${BREVANE_FUZZ_BUILD_DIR:-fuzz-build}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVANE_FUZZ=ON -DBREVANE_UI=OFF -DBUILD_TESTING=OFF
cmake --build "$build" -j "${BREVANE_JOBS:-6}" --target brevane_fuzz_targets

# Undefined behaviour counts as a finding, not just a printed warning.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$PWD/fuzz/ubsan-suppressions.txt}
if $check; then
  for source in fuzz/*Fuzz.cpp; do
    target=$(basename "$source" .cpp)
    "$build/bin/$target" -runs=0 "fuzz/corpus/${target%Fuzz}" 2>"$build/$target-seeds.log" ||
      { cat "$build/$target-seeds.log" >&2; echo "fuzz.sh: $target fails on its seeds" >&2; exit 1; }
  done
  echo "fuzz targets build and pass their seeds"
  exit 0
fi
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
