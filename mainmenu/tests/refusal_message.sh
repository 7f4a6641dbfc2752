#!/usr/bin/env bash
# A program that must refuse to start (here: vtcnfg.ini is a directory) says why in one line
# on standard error, named once, and ends with status 1.
#   refusal_message.sh PROGRAM
set -u
program="$1"
name="$(basename "$program")"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/vtcnfg.ini"
(cd "$dir" && VANTREL_KEYS=x "$program" 2>"$dir/err.txt" >/dev/null)
status=$?
message="$(cat "$dir/err.txt")"
[ "$status" = 1 ] || { echo "FAIL: $name ended with $status"; exit 1; }
case "$message" in
  "$name: $name:"*) echo "FAIL: the program is named twice: $message"; exit 1 ;;
  "$name: vtcnfg.ini: "*) ;;
  *) echo "FAIL: unexpected message: $message"; exit 1 ;;
esac
[ "$(wc -l <"$dir/err.txt")" = 1 ] || { echo "FAIL: more than one line: $message"; exit 1; }
echo "refusal_message: $name passed"
