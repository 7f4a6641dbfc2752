#!/usr/bin/env bash
# Sets up, checks the formatting, builds (Debug with sanitizers), runs clang-tidy and every test,
# then each fuzz target for a few seconds (tools/fuzz_ci.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/format_check.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
tools/tidy.sh build/debug
ctest --preset debug
tools/fuzz_ci.sh
