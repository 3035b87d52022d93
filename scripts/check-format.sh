#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard -- 'src/*' 'tests/*' 'bench/*' 'tools/*' 'fuzz/*' |
  grep -zE '\.(cpp|h)$' | xargs -0 -r clang-format --dry-run -Werror
