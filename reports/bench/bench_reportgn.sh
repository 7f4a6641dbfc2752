#!/usr/bin/env bash
# Times the whole reportgn process, from its start to the first page of the all-trades summary
# (and out again), on the results of a large test: a synthetic market of 540 stocks × 780 weeks
# and the ten-rule benchmark system with unlimited borrowing (about 72,000 transactions).
#   reports/bench/bench_reportgn.sh [BUILD_DIR]   (default build/release; needs hyperfine)
set -euo pipefail
build="$(cd "${1:-build/release}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench/make_bench_db" . 540 780 1
# vtacct.ini: $25,000, target $3,000, commission $30, borrowing UNLIMITED at 7%, cash at 6%.
printf '\x00\x50\xc3\x46\x00\x00\x00\x00\x00\x80\x3b\x45\x00\x00\xfa\x46\x00\x00\xf0\x41' >unlimited.ini
printf 'UNLIMITED      \x01\x00\x29\x5c\x8f\x3d\x8f\xc2\x75\x3d' >>unlimited.ini
"$build/simrun/simrun" --system 1 --all --account unlimited.ini --quiet | sed -n 3p
VANTREL_KEYS='11{Esc}{Esc}{Esc}' hyperfine --warmup 5 --runs "${RUNS:-50}" -N --export-json "${JSON:-/dev/null}" \
  "$build/reports/reportgn"
