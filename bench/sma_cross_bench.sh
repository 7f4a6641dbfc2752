#!/usr/bin/env bash
# The SMA-cross benchmark: the peers' plain strategy (cross up through the 10-week average; out
# on the cross down or after 12 weeks; shares for $3,000 in lots of 100, $30 commission) as a
# stored system over 500 stocks × 780 weeks, every stock, the whole process of simrun, beside
# bench/sma_cross_reference (a plain single-threaded loop of the strategy reading the same CSV
# files). The market is an import folder of tools/dataload/bench/make_import_folder.py imported
# by dataload; the system is system 1 of make_regression_systems.
#   bench/sma_cross_bench.sh [RUNS]            hyperfine, paired runs, medians
#   BASE=path/to/other/simrun bench/sma_cross_bench.sh   the same beside another simrun
#   CALLGRIND=1 bench/sma_cross_bench.sh       instruction counts (valgrind --tool=callgrind)
# STOCKS and WEEKS change the size; PIN=3 pins every run to that processor (taskset).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD:-$root/build/release}
if [[ -z "${BUILD:-}" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 \
    --target simrun dataload make_regression_systems sma_cross_reference >/dev/null
fi
runs=${1:-11}
stocks=${STOCKS:-500}
weeks=${WEEKS:-780}
pin=()
if [[ -n "${PIN:-}" ]]; then pin=(taskset -c "$PIN"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/dataload/bench/make_import_folder.py "$work/csv" --stocks "$stocks" --weeks "$weeks"
"$build/tools/dataload/dataload" import "$work/csv" --into "$work/db" >/dev/null
"$build/bench/make_regression_systems" "$work/db" >/dev/null
simrun=$(realpath "$build/simrun/simrun")
reference=$(realpath "$build/bench/sma_cross_reference")
cd "$work/db"
"$simrun" --system 1 --all --quiet
"$reference" "$work/csv"
commands=("${pin[*]} $simrun --system 1 --all --quiet" "${pin[*]} $reference $work/csv")
if [[ -n "${BASE:-}" ]]; then commands+=("${pin[*]} $(realpath "$BASE") --system 1 --all --quiet"); fi
hyperfine -N --warmup 2 --runs "$runs" "${commands[@]}"
if [[ -n "${CALLGRIND:-}" ]]; then
  count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/cg.txt"
    grep -o 'refs: *[0-9,]*' "$work/cg.txt" | tr -d ', ' | cut -d: -f2
  }
  echo "instructions, simrun:    $(count "$simrun" --system 1 --all --quiet)"
  if [[ -n "${BASE:-}" ]]; then
    echo "instructions, $BASE: $(count "$(realpath "$BASE")" --system 1 --all --quiet)"
  fi
  echo "instructions, reference: $(count "$reference" "$work/csv")"
fi
