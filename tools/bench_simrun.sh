#!/usr/bin/env bash
# Times one whole simrun test as a process (start, database loaded, every week run, results
# written): a synthetic database of 500 stocks × 780 weeks (STOCKS and WEEKS change it) and the
# ten-rule benchmark system, every stock of the database. Prints wall and CPU time and the
# maximum resident memory of each run; hyperfine is used as well when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build/release"
cmake --preset release >/dev/null
cmake --build --preset release --target simrun make_bench_db >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_bench_db" "$dir" "${STOCKS:-500}" "${WEEKS:-780}"
cd "$dir"
simrun="$build/tester/simrun"
"$simrun" --system 1 --all --quiet   # the summary of the test timed below
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 -N "$simrun --system 1 --all --quiet"
fi
for run in 1 2 3 4 5; do
  /usr/bin/time -f "run $run: wall %e s, user %U s, sys %S s, max RSS %M KB" \
    "$simrun" --system 1 --all --quiet >/dev/null
done
