#!/usr/bin/env bash
# Sets up, builds (Debug with sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
