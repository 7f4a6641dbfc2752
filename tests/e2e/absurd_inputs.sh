#!/usr/bin/env bash
# Damaged, inconsistent and absurd inputs, one table: each case damages a copy of a folder that
# holds the classic sample, a stored system and the results of a test, runs one program, and
# checks its exit status, that its message names what is wrong, and that it left every file of
# the folder byte for byte as the damage left it (nothing written, nothing removed).
#   absurd_inputs.sh DATALOAD RULEBILD SIMRUN REPORTGN VTMENU SAMPLE_DIR
set -uo pipefail
dataload="$1" rulebild="$2" simrun="$3" reportgn="$4" vtmenu="$5" sample="$6"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
base="$work/base"
mkdir "$base"
cd "$base"
"$dataload" import "$sample" --into . >/dev/null || { echo "absurd_inputs: import failed" >&2; exit 1; }
keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}'
VANTREL_KEYS="${keys}5Crossover{Enter}" "$rulebild" >/dev/null
"$simrun" --system 1 --random 5 --quiet >/dev/null || { echo "absurd_inputs: no test ran" >&2; exit 1; }
printf 'root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n' > passwd
echo '{"systems": [1]}' > grid.json
echo '{"systems": [1], "account": "stklst.vtd"}' > stocks-as-account.json
stocks_length=$(stat -c %s stklst.vtd)
python3 - <<'PY'
import json
grid = lambda field, rule, n: {"system": 1, "class": "SELL" if rule == 0 else "BUY",
                               "rule": 1, "field": field, "from": 2, "to": n + 1, "step": 1}
json.dump({"systems": [1], "vary": [grid("length", 1, 400), grid("length", 0, 500),
                                    grid("lag", 0, 500)]}, open("product.json", "w"))
open("huge.json", "w").write(" " * (5 << 20))
PY

passed=0 failed=0
# check WHAT DAMAGE STATUS MESSAGE COMMAND...: DAMAGE is run in a fresh copy, then COMMAND.
check() {
  local what="$1" damage="$2" status="$3" message="$4"
  shift 4
  rm -rf "$work/case" "$work/screens" && cp -r "$base" "$work/case" && cd "$work/case"
  mkdir "$work/screens"
  eval "$damage"
  local before after got
  before="$(find . -type f -print0 | sort -z | xargs -0 md5sum)"
  "$@" > out.txt 2> err.txt < /dev/null
  got=$?
  after="$(find . -type f ! -name out.txt ! -name err.txt -print0 | sort -z | xargs -0 md5sum)"
  local fault=""
  [ "$got" = "$status" ] || fault="exit status $got, not $status"
  # The message on standard error, or on a screen of an interactive program run headless.
  { cat err.txt; find "$work/screens" -type f -exec cat {} +; } | grep -F -- "$message" >/dev/null ||
    fault="${fault:+$fault; }message: $(head -c 400 err.txt)"
  [ "$before" = "$after" ] || fault="${fault:+$fault; }files changed: $(diff <(echo "$before") <(echo "$after") | head -4)"
  if [ -n "$fault" ]; then
    echo "absurd_inputs: $what: $fault" >&2
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
  cd "$work"
}
# Runs a command in the current folder mounted read-only (so that it holds for root too).
read_only() {
  unshare -rm sh -c 'mount --bind -o ro "$PWD" "$PWD" && cd "$PWD" && exec "$@"' sh "$@"
}
cut_byte() { truncate -s -1 "$1"; }
empty() { : > "$1"; }
twice() { cat "$1" "$1" > "$1.x" && mv "$1.x" "$1"; }
half() { truncate -s $(( $(stat -c %s "$1") / 2 )) "$1"; }
# Results written by something else carry no manifest: the files are checked against one another.
foreign() { rm -f reptin.crc; }

# Damaged system files: refused alike by every mode of the report program and by the tester.
for mode in "--json" "--html page" "--csv tables"; do
  check "sys2db.vtd a byte short, reportgn $mode" "cut_byte sys2db.vtd" 1 \
    "reportgn: The system files are damaged: sys2db.vtd: length 391 is not a multiple" \
    "$reportgn" $mode
done
check "sys1db.vtd a byte short, reportgn --json" "cut_byte sys1db.vtd" 1 \
  "The system files are damaged: sys1db.vtd: length 67" "$reportgn" --json
check "sys2db.vtd a byte short, simrun" "cut_byte sys2db.vtd" 2 "sys2db.vtd: length 391" \
  "$simrun" --system 1 --quiet

# The file that is wrong is the one named: by the manifest of the results, and without one.
check "reptin3.vtd changed in place, the manifest names it" \
  "printf '\\177' | dd of=reptin3.vtd bs=1 count=1 conv=notrunc 2>/dev/null" 1 \
  "reportgn: reptin3.vtd: 10 bytes with CRC-32" "$reportgn" --json
check "reptin3.vtd empty" "foreign; empty reptin3.vtd" 1 "reportgn: reptin3.vtd: the file is empty" \
  "$reportgn" --json
check "reptin3.vtd cut to half" "foreign; half reptin3.vtd" 1 "reportgn: reptin3.vtd: length 5 is not a multiple" \
  "$reportgn" --json
check "reptin3.vtd cut to two stocks" "foreign; truncate -s 4 reptin3.vtd" 1 "reportgn: reptin3.vtd: lists 2 stocks" \
  "$reportgn" --json
check "reptin.vtd empty" "foreign; empty reptin.vtd" 1 "reportgn: reptin.vtd: the summary of the test is missing" \
  "$reportgn" --html page

# Files that disagree with one another.
check "reptin2.vtd empty" "foreign; empty reptin2.vtd" 1 "reportgn: reptin2.vtd: the file holds no trades" \
  "$reportgn" --json
check "reptin2.vtd appended to itself" "foreign; twice reptin2.vtd" 1 "the trades are out of order" \
  "$reportgn" --json
check "reptin3.vtd appended to itself" "foreign; twice reptin3.vtd" 1 "reportgn: reptin3.vtd: record 6 lists stock" \
  "$reportgn" --csv tables
check "reptin4.vtd empty" "foreign; empty reptin4.vtd" 1 "reportgn: reptin4.vtd: the file is empty" \
  "$reportgn" --json

# Any file is not an account.
check "a text file as the account" "" 2 \
  "simrun: passwd: length 80 is not one account record of 45 bytes" \
  "$simrun" --system 1 --account passwd --json --quiet
check "a database file as the account" "" 2 "simrun: stklst.vtd: length $stocks_length is not one account" \
  "$simrun" --system 1 --account stklst.vtd --quiet
check "a sweep's account a database file" "" 2 \
  "simrun: stocks-as-account.json: account: stklst.vtd: length $stocks_length is not one account" \
  "$simrun" --sweep stocks-as-account.json --quiet

# Empty option values, counts of 0, a directory as the output.
for option in --random --from --to --weeks --account; do
  check "$option ''" "" 2 "simrun: $option: the value is empty" "$simrun" --system 1 "$option" '' --quiet
done
check "--out ''" "" 2 "simrun: --out: the value is empty" "$simrun" --sweep grid.json --out '' --quiet
check "--out ." "" 2 "simrun: --out .: is a directory" "$simrun" --sweep grid.json --out . --quiet
check "--jobs 0" "" 2 "simrun: --jobs: needs a whole number of 1 or more" \
  "$simrun" --sweep grid.json --jobs 0 --quiet

# Bad arguments of dataload end with status 2; a sweep into a full disk names file and reason.
check "dataload import without a folder" "" 2 "dataload: SOURCE_DIR is required" "$dataload" import
check "dataload check with an extra argument" "" 2 "dataload: The following argument was not expected: extra" \
  "$dataload" check . extra
check "dataload import with a hex lag" "" 2 \
  'dataload: --published-lag: needs a whole number in decimal digits (a leading - for below zero), not "0x10"' \
  "$dataload" import "$sample" --into . --published-lag 0x10
check "a sweep into a full disk" "" 1 "simrun: /dev/full: cannot write the results: No space left on device" \
  "$simrun" --sweep grid.json --out /dev/full --quiet

# Sweeps counted before they run, sweep files measured before they are read.
check "a grid of 100 million tests" "" 2 \
  "simrun: product.json: the sweep asks for 100,000,000 tests, about" \
  "$simrun" --sweep product.json --out lines.jsonl --quiet
check "a 5 MB sweep file" "" 2 "simrun: huge.json: 5242880 bytes, larger than the 4194304 bytes" \
  "$simrun" --sweep huge.json --quiet

# A folder that cannot be written: the main menu starts and says so (then EXIT), and a system
# the builder cannot save is said on the screen and kept in the program (here left unsaved).
if unshare -rm true 2>/dev/null; then
  check "vtmenu in a read-only folder" "" 0 \
    "Settings cannot be saved in this folder: vtcnfg.ini.part: create failed:" \
    read_only env VANTREL_SCREENS_DIR="$work/screens" VANTREL_KEYS='x{Right}{Enter}' "$vtmenu"
  check "rulebild saving in a read-only folder" "" 0 \
    "The system could not be saved: cannot write sys2db.tmp" \
    read_only env VANTREL_SCREENS_DIR="$work/screens" \
    VANTREL_KEYS='1264''12{Enter}11{Enter}5Saved{Enter}x{Esc}YN{Esc}' "$rulebild"
else
  echo "absurd_inputs: no private mounts here; the read-only cases are left out"
fi

echo "absurd_inputs: $passed passed, $failed failed"
[ "$failed" = 0 ]
