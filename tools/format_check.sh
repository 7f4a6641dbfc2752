#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says (clang-format
# in check mode); prints the files that are not and exits non-zero. Mend with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run --Werror 2>"$report"; then
  grep -E '^[^ ].*: (warning|error):' "$report" | cut -d: -f1 | sort -u |
    sed 's/^/format: not formatted: /'
  exit 1
fi
