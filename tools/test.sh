#!/usr/bin/env bash
# Sets up, checks the formatting, builds (Debug with sanitizers), runs clang-tidy and every test,
# then each fuzz target for a few seconds (tools/fuzz_ci.sh). Says how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s" >&2
}
step setup tools/setup.sh
step format tools/format_check.sh
step configure cmake --preset debug >/dev/null
step build cmake --build --preset debug
step tidy tools/tidy.sh build/debug
step tests ctest --preset debug
step fuzz tools/fuzz_ci.sh
