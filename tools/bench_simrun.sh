#!/usr/bin/env bash
# Times whole simrun tests as processes (start, database opened, working copy built for a list,
# every week run, results written) on synthetic databases and the ten-rule benchmark system:
#   - every stock of 500 stocks × 780 weeks (STOCKS and WEEKS change it), and the same process
#     with a test of its first trading week only (--weeks 1:28, the system's warm-up being 28
#     weeks: the fixed costs of start-up, database and results);
#   - every stock as a listed universe (the working table is built), with its peak memory
#     beside the size of the working copy;
#   - the scaling from 100 to 500 stocks (780 weeks) and from 260 to 780 weeks (500 stocks).
# Each figure is the median of RUNS runs (default 11) after one warm-up (python3 times them);
# pin the runs to one processor with PIN=3 (taskset). hyperfine is used too when installed.
# BUILD=dir uses that (optimised) build directory instead of the release preset's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [[ -n "${BUILD:-}" ]]; then  # an optimised build directory configured already
  build=$BUILD
  cmake --build "$build" --target simrun make_bench_db >/dev/null
else
  build="$root/build/release"
  cmake --preset release >/dev/null
  cmake --build --preset release --target simrun make_bench_db >/dev/null
fi
simrun="$build/simrun/simrun"
runs=${RUNS:-11}
pin=()
if [[ -n "${PIN:-}" ]]; then pin=(taskset -c "$PIN"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# database DIR STOCKS WEEKS: a synthetic database with the benchmark system as system 1.
database() {
  mkdir -p "$1"
  "$build/bench/make_bench_db" "$1" "$2" "$3"
}

# measure LABEL COMMAND...: median wall and CPU (user + sys) time of COMMAND over the runs, run
# in the current directory, and its maximum resident memory (from /usr/bin/time: a child of
# python would count python's own pages before the exec).
measure() {
  local label=$1
  shift
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null
  python3 - "$runs" "$label" "$(cat "$work/rss")" "$@" <<'PY'
import os, statistics, subprocess, sys, time
runs, label, rss, command = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4:]
def run():
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime
run()  # warm-up
figures = [run() for _ in range(runs)]
wall, cpu = (statistics.median(f[i] for f in figures) for i in range(2))
print(f"{label:<44} wall {wall * 1000:6.1f} ms  cpu {cpu * 1000:6.1f} ms  max RSS {rss / 1024:5.1f} MiB")
PY
}

stocks=${STOCKS:-500}
weeks=${WEEKS:-780}
main="$work/main"
database "$main" "$stocks" "$weeks"
cd "$main"
"$simrun" --system 1 --all --quiet --json
echo
measure "all $stocks stocks x $weeks weeks" "${pin[@]}" "$simrun" --system 1 --all --quiet
measure "the same, weeks 1:28 (fixed costs)" "${pin[@]}" "$simrun" --system 1 --all --quiet --weeks 1:28
tickers=$(seq -f "S%g" -s, 1 "$stocks")
copy=$(awk -v s="$stocks" -v w="$weeks" 'BEGIN { printf "%.1f", s * w * 36 / 1048576 }')
measure "$stocks listed stocks (working copy $copy MiB)" "${pin[@]}" "$simrun" --system 1 --tickers "$tickers" --quiet
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 -N "$simrun --system 1 --all --quiet"
fi

echo
echo "scaling (every stock of the database):"
for size in "100 780" "250 780" "500 780" "500 260" "500 520"; do
  read -r s w <<<"$size"
  dir="$work/db-$s-$w"
  database "$dir" "$s" "$w"
  (cd "$dir" && measure "$s stocks x $w weeks" "${pin[@]}" "$simrun" --system 1 --all --quiet)
done
