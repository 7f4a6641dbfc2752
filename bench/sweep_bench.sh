#!/usr/bin/env bash
# Measures simrun --sweep: 1,000 variants of the ten-rule benchmark system (the length of its BUY
# average, 5 .. 44 weeks, times the percent of its BUY variability rule, 1 .. 25) on the
# synthetic market of 500 stocks × 780 weeks, with 1 job and with every core. Medians of RUNS
# whole processes: wall time, tests per second, peak memory (maximum resident set) and the
# speed-up from 1 job to all cores.
#   cmake --preset release && cmake --build --preset release --target simrun make_bench_db
#   bench/sweep_bench.sh [RUNS] [JOBS...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
cores=$(nproc)
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 "$cores")
build=build/release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_bench_db" "$work" 500 780
cat > "$work/grid.json" <<'JSON'
{"systems": [1],
 "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 44, "step": 1},
          {"system": 1, "class": "BUY", "rule": 2, "field": "value", "from": 1, "to": 25, "step": 1}],
 "rank": "-netProfit"}
JSON
simrun=$(realpath "$build/simrun/simrun")
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%6s %10s %12s %12s %9s\n' jobs "wall s" "tests/s" "peak MiB" speed-up
base=""
for j in "${jobs[@]}"; do
  : > "$work/times"
  for ((r = 0; r < runs; r++)); do
    (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/one" "$simrun" --sweep grid.json --jobs "$j" \
       --quiet --out lines.jsonl)
    cat "$work/one" >> "$work/times"
  done
  [ "$(wc -l < "$work/lines.jsonl")" -eq 1000 ] || { echo "sweep_bench: expected 1000 lines"; exit 1; }
  wall=$(cut -d' ' -f1 "$work/times" | median)
  peak=$(cut -d' ' -f2 "$work/times" | median)
  [ -n "$base" ] || base=$wall
  awk -v j="$j" -v w="$wall" -v p="$peak" -v b="$base" \
    'BEGIN { printf "%6d %10.2f %12.0f %12.1f %9.2f\n", j, w, 1000 / w, p / 1024, b / w }'
done
