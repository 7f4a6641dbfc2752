#!/usr/bin/env bash
# Out of memory under `ulimit -v`, one program of each kind: the batch test, a sweep (its
# threads), the HTML export, dataload's check and the main menu's stock viewer. Each runs with
# a little more address space than it needs to start (found with --help), so that its work
# runs out: it must end with status 1 and "not enough memory for ..." (never an uncaught
# std::bad_alloc, status 134) and leave every file of the folder as it was. Sanitizer builds
# reserve more address space than any limit allows: the test is registered for plain builds.
#   out_of_memory.sh DATALOAD RULEBILD SIMRUN REPORTGN VTMENU SAMPLE_DIR
set -uo pipefail
dataload="$1" rulebild="$2" simrun="$3" reportgn="$4" vtmenu="$5" sample="$6"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$dataload" import "$sample" --into . >/dev/null || { echo "out_of_memory: import failed" >&2; exit 1; }
keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}'
VANTREL_KEYS="${keys}5Crossover{Enter}" "$rulebild" >/dev/null
"$simrun" --system 1 --quiet >/dev/null || { echo "out_of_memory: no test ran" >&2; exit 1; }
# The main menu's settings as a first start leaves them (later starts write the same bytes).
VANTREL_KEYS='{Esc}{Esc}' "$vtmenu" >/dev/null 2>&1
echo '{"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length",
       "values": [5, 10, 20, 30]}]}' > grid.json

# The smallest address space (KB) in which PROGRAM --help runs.
starts_in() {
  local low=1024 high=262144 mid
  while [ $((high - low)) -gt 256 ]; do
    mid=$(((low + high) / 2))
    if { (ulimit -v "$mid"; "$1" --help >/dev/null 2>&1); } 2>/dev/null; then
      high=$mid
    else
      low=$mid
    fi
  done
  echo "$high"
}

passed=0 failed=0
# check WHAT PROGRAM COMMAND...: COMMAND under a limit of what PROGRAM needs to start + 1 MB.
check() {
  local what="$1" program="$2"
  shift 2
  local limit=$(($(starts_in "$program") + 1024))
  local before after got fault=""
  before="$(find . -type f ! -name out.txt ! -name err.txt -print0 | sort -z | xargs -0 md5sum)"
  (ulimit -v "$limit"; "$@" > out.txt 2> err.txt < /dev/null)
  got=$?
  after="$(find . -type f ! -name out.txt ! -name err.txt -print0 | sort -z | xargs -0 md5sum)"
  [ "$got" = 1 ] || fault="exit status $got, not 1"
  grep -q "^[a-z]*: not enough memory for [a-z]" err.txt ||
    fault="${fault:+$fault; }message: $(head -c 300 err.txt)"
  [ "$before" = "$after" ] || fault="${fault:+$fault; }files changed"
  if [ -n "$fault" ]; then
    echo "out_of_memory: $what (limit $limit KB): $fault" >&2
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

check "batch test of every stock" "$simrun" "$simrun" --system 1 --quiet
check "sweep on 4 threads" "$simrun" "$simrun" --sweep grid.json --jobs 4 --out lines.jsonl --quiet
check "HTML export" "$reportgn" "$reportgn" --html page
check "dataload check" "$dataload" "$dataload" check .
check "main menu's stock viewer" "$vtmenu" env VANTREL_KEYS='{Left}{Down}{Enter}{Enter}{Esc}{Esc}' "$vtmenu"

echo "out_of_memory: $passed passed, $failed failed"
[ "$failed" = 0 ]
