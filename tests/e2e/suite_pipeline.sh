#!/usr/bin/env bash
# The programs together, as a user chains them: dataload imports the bundled classic sample,
# rulebild builds a system from keystrokes (headless console), and the batch simrun tests it on
# three stocks. Checks what each leaves in the directory for the next.
#   suite_pipeline.sh DATALOAD RULEBILD SIMRUN SAMPLE_DIR
set -euo pipefail
dataload="$1" rulebild="$2" simrun="$3" sample="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "suite_pipeline: $*" >&2; exit 1; }

"$dataload" import "$sample" --into . >/dev/null
"$dataload" check . | grep -q "no inconsistency found" || fail "dataload check complained"

# Buy when the price crosses up through its 10-week average, sell when it crosses down.
keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}'
VANTREL_KEYS="${keys}5Pipeline crossover{Enter}" "$rulebild" >/dev/null
[ "$(stat -c %s sys1db.vtd)" = 68 ] || fail "sys1db.vtd holds $(stat -c %s sys1db.vtd) bytes"
[ "$(stat -c %s sys2db.vtd)" = 392 ] || fail "sys2db.vtd holds $(stat -c %s sys2db.vtd) bytes"

json="$("$simrun" --system 1 --tickers IBM,GE,KO --json --quiet)"
echo "$json" | grep -q '"title":"Pipeline crossover"' || fail "summary: $json"
trades="$(echo "$json" | sed -n 's/.*"transactions":\([0-9]*\).*/\1/p')"
[ -n "$trades" ] && [ "$trades" -gt 0 ] || fail "no trades: $json"
[ "$(stat -c %s reptin.vtd)" = 133 ] || fail "reptin.vtd holds $(stat -c %s reptin.vtd) bytes"
[ "$(stat -c %s reptin2.vtd)" = $((trades * 30)) ] || fail "reptin2.vtd does not hold $trades trades"
[ "$(stat -c %s reptin3.vtd)" = 6 ] || fail "reptin3.vtd does not list the three stocks"

# A bad argument leaves those results as they were.
before="$(md5sum reptin.vtd reptin2.vtd reptin3.vtd)"
if "$simrun" --system 1 --tickers NOSUCH --quiet 2>/dev/null; then fail "an unknown ticker was accepted"; fi
[ "$(md5sum reptin.vtd reptin2.vtd reptin3.vtd)" = "$before" ] || fail "a refused run changed the results"
echo "suite_pipeline: 1 passed, 0 failed"
