#!/usr/bin/env bash
# Lands a branch on main: merges it into a clean clone of main, runs there what CI runs (.ci/run:
# ./test.sh, then the Windows build and tests when the toolchain is cached), and only when every
# step passes moves main forward. Stops on the first failure and leaves main untouched.
set -euo pipefail
branch=${1:?usage: scripts/land.sh BRANCH}
top=$(git rev-parse --show-toplevel)
cd "$top"
[ "$(git symbolic-ref --short HEAD)" = main ] || { echo "land.sh: run it from the main checkout" >&2; exit 1; }
git diff --quiet && git diff --cached --quiet || { echo "land.sh: main has uncommitted changes" >&2; exit 1; }

# One landing at a time: a second one would test against a main the first is about to move, and
# both would build the whole program at once on the same machine.
exec 9>"$(git rev-parse --git-common-dir)/land.lock"
if ! flock -n 9; then
  echo "land.sh: waiting for the landing already under way" >&2
  flock 9
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each landing builds a fresh clone from nothing; a compiler cache, when the machine has one,
# spares the objects the branch did not change (paths are taken relative to the clone's folder).
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1
fi
git clone -q "$top" "$work/main"
cd "$work/main"
git fetch -q "$top" "$branch"
git merge -q --no-ff -m "Merge branch '$branch'" FETCH_HEAD
.ci/run
merged=$(git rev-parse HEAD)
cd "$top"
git fetch -q "$work/main" "$merged"
git merge -q --ff-only "$merged"
echo "landed $branch at $(git rev-parse --short HEAD)"
