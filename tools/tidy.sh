#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) in parallel over the sources of the libraries and
# programs in the compile database of a build directory (default: the Debug preset's). Tests are
# left out: they take most of the time, and the tests and sanitizers already watch them. Exits
# non-zero on any finding, which it prints.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
jobs=${JOBS:-$(nproc)}
root=$(pwd)
# Every source of the repository outside the build directories and the tests.
sources="^$root/(?!build/)((?!tests/).)*\.cpp$"
output=$(run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$sources" 2>&1)
status=$?
# Keep the findings; drop the per-file command lines and counts.
grep -E '(warning|error):|^ ' <<<"$output" | grep -v -E '^clang-tidy|warnings? generated' || true
if [ $status -ne 0 ]; then echo "tidy: clang-tidy found problems (above)"; fi
exit $status
