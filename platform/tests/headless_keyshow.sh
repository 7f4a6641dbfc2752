#!/usr/bin/env bash
# vtkeyshow run from a key script (no terminal): the final screen file shows the keys.
set -euo pipefail
keyshow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
VANTREL_KEYS='{F1}é{PgDn}{Esc}' VANTREL_SCREEN="$work/screen.txt" "$keyshow" </dev/null >/dev/null || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: status $status"; exit 1; }
for line in "Key: F1 (0;59)" "Key: é (130)" "Key: PgDn (0;81)" "--- colours ---"; do
  grep -qF -- "$line" screen.txt || { echo "FAIL: \"$line\" not in the final screen"; cat screen.txt; exit 1; }
done
# A malformed script is refused with a message naming the fault.
if VANTREL_KEYS='{Bogus}' "$keyshow" </dev/null 2>err.txt >/dev/null; then
  echo "FAIL: a bad key script was accepted"; exit 1
fi
grep -qF "unknown key {bogus}" err.txt || { echo "FAIL: message"; cat err.txt; exit 1; }
# Without a terminal and without a script the program says what it needs.
if "$keyshow" </dev/null 2>err.txt >/dev/null; then echo "FAIL: ran without a terminal"; exit 1; fi
grep -qF "needs a terminal" err.txt || { echo "FAIL: message"; cat err.txt; exit 1; }
echo "headless keyshow: passed"
