#!/usr/bin/env bash
# The engine's regression run: the md5 of every results file of a few hundred batch tests, of
# three sweeps and of a walk-forward, one line each, so that two engines can be compared byte
# for byte (diff the lists). The markets are the two bundled samples (imported by dataload) and a
# synthetic market (make_bench_db); the systems are make_regression_systems' (every rule kind in
# every class, normal and SUPER, on every kind of data, the window rules on quarterly variables,
# the SMA-cross and ten-rule benchmark systems, mixed systems of up to ten rules a class). Each
# system is tested on every stock over
# the whole span and again on another universe (a Standard random list, tickers, included and
# excluded groups) over a short frame, a later part or all but the final year, with one of three
# accounts.
#   tools/regression_md5.sh [OUT]          (OUT defaults to standard output)
# SIMRUN=path tests that simrun instead of the release build's (the tools are built from the
# release preset: dataload, make_bench_db, make_regression_systems).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD:-$root/build/release}
if [[ -z "${BUILD:-}" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 \
    --target simrun dataload make_bench_db make_regression_systems >/dev/null
fi
simrun=$(realpath "${SIMRUN:-$build/simrun/simrun}")
out=${1:-/dev/stdout}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The three markets, each with the regression systems and accounts.
"$build/tools/dataload/dataload" import sample/classic --into "$work/classic" >/dev/null
"$build/tools/dataload/dataload" import sample/modern --into "$work/modern" >/dev/null
mkdir -p "$work/synthetic"
"$build/bench/make_bench_db" "$work/synthetic" 300 700 7
rm -f "$work/synthetic/sys1db.vtd" "$work/synthetic/sys2db.vtd"
for db in classic modern synthetic; do
  systems=$("$build/bench/make_regression_systems" "$work/$db")
done

# Tickers and group codes of each market, from its own files.
tickers_of() {
  case $1 in
    synthetic) echo "S3,S250,S17,S99" ;;
    *) awk -F, 'NR > 1 && NR % 9 == 2 { printf "%s%s", sep, $1; sep = "," }' "sample/$1/stocks.csv" ;;
  esac
}
groups_of() {
  case $1 in
    synthetic) echo "101,105,112" ;;
    *) awk -F, 'NR > 1 && NR % 3 == 2 { printf "%s%s", sep, $1; sep = "," }' "sample/$1/industries.csv" ;;
  esac
}
weeks_of() { echo $(($(stat -c %s "$work/$1/tcal.vtd") / 43)); }

{
  # run LABEL DB ARGS...: one batch test; its exit status, the md5 of what it printed (the JSON
  # summary) and of each results file.
  run() {
    local label=$1 db=$2
    shift 2
    local status=0
    (cd "$work/$db" && rm -f reptin*.vtd &&
      "$simrun" --quiet --json "$@" >"$work/printed" 2>"$work/said") || status=$?
    echo "$label status $status"
    echo "$label printed $(md5sum <"$work/printed" | cut -c1-32)"
    for f in "$work/$db"/reptin*.vtd; do
      if [[ -e $f ]]; then echo "$label $(basename "$f") $(md5sum <"$f" | cut -c1-32)"; fi
    done
  }
  for db in classic modern synthetic; do
    weeks=$(weeks_of "$db")
    tickers=$(tickers_of "$db")
    groups=$(groups_of "$db")
    first_group=${groups%%,*}
    universes=("--random 12" "--tickers $tickers" "--include-groups $groups"
      "--exclude-groups $first_group" "--random 20")
    accounts=(acct_plain.ini acct_margin.ini acct_unlimited.ini)
    for ((s = 1; s <= systems; ++s)); do
      run "$db sys$s all span" "$db" --system "$s" --all --span --account acct_plain.ini
      u=${universes[$((s % ${#universes[@]}))]}
      a=${accounts[$((s % 3))]}
      case $((s % 4)) in
        0) frame="--weeks $((weeks * 2 / 3)):$((weeks * 2 / 3 + 60))" ;;
        1) frame="--except-final-year" ;;
        2) case $db in
             classic) frame="--from 1993-01 --to 1998-06" ;;
             modern) frame="--from 2001-01 --to 2004-06" ;;
             synthetic) frame="--weeks 400:$weeks" ;;
           esac ;;
        3) frame="--weeks $((weeks / 2)):$((weeks - 10))" ;;
      esac
      # shellcheck disable=SC2086  # the universe and frame are several words
      run "$db sys$s $u $frame $a" "$db" --system "$s" $u $frame --account "$a"
    done
  done

  # sweep LABEL DB MODE FILE [OPTIONS...]: the md5 of a sweep's (or walk-forward's) lines.
  sweep() {
    local label=$1 db=$2 mode=$3 file=$4
    shift 4
    local status=0
    (cd "$work/$db" && "$simrun" "$mode" "$file" "$@" --quiet --out "$work/lines.jsonl" \
      >"$work/printed" 2>"$work/said") || status=$?
    echo "$label status $status lines $(wc -l <"$work/lines.jsonl")"
    echo "$label lines $(md5sum <"$work/lines.jsonl" | cut -c1-32)"
    echo "$label printed $(md5sum <"$work/printed" | cut -c1-32)"
  }
  # The 1,000-variant grid of the ten-rule system (system 2 here) on the synthetic market.
  cat >"$work/synthetic/grid.json" <<'JSON'
{"systems": [2],
 "vary": [{"system": 2, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 44, "step": 1},
          {"system": 2, "class": "BUY", "rule": 2, "field": "value", "from": 1, "to": 25, "step": 1}],
 "rank": "-netProfit"}
JSON
  sweep "synthetic sweep grid1000" synthetic --sweep grid.json --jobs 6
  # A second sweep over other fields, universes and time frames on the classic sample.
  cat >"$work/classic/second.json" <<JSON
{"systems": [1, 2, 5],
 "vary": [{"system": 1, "class": "SELL", "rule": 2, "field": "value", "values": [6, 12, 20]},
          {"system": 2, "class": "SELL", "rule": 1, "field": "value", "from": -20, "to": -4, "step": 4},
          {"system": 2, "class": "SELL SHORT", "rule": 1, "field": "length", "values": [10, 30]}],
 "universes": ["all", {"random": 10}, {"random": 15, "new": true, "seed": 7},
               {"include-groups": [$(groups_of classic)]}],
 "timeframes": ["span", "except-final-year", {"from": "88-01", "to": "92-12"}],
 "account": "acct_margin.ini",
 "rank": "-sharpe"}
JSON
  sweep "classic sweep second" classic --sweep second.json --jobs 6
  # A walk-forward of the SMA-cross system's average length on the modern sample.
  cat >"$work/modern/walk.json" <<'JSON'
{"systems": [1],
 "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5, 8, 10, 15, 20, 30]},
          {"system": 1, "class": "SELL", "rule": 1, "field": "length", "values": [5, 10, 20]}],
 "rank": "-netProfit"}
JSON
  sweep "modern walk-forward" modern --walk-forward walk.json --train 200 --test 52 --jobs 6
} >"$out"
