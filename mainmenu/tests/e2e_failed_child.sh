#!/usr/bin/env bash
# In a real terminal under tmux: a child program that refuses to start (simrun in a folder with a
# saved system and no database) leaves its message readable on the terminal under "Hit any key
# to continue"; the key brings the main menu back. The same for the quick tour's Test stage.
#   e2e_failed_child.sh BUILD_DIR TMUX_HARNESS
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$2"
th_require_tmux || exit 77

dir="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$dir"' EXIT
fail() { echo "e2e_failed_child: $*" >&2; th_capture vt >&2 || true; exit 1; }
# The programs of this build find one another on the PATH.
path="${PATH:-/usr/bin:/bin}"
for p in vtstart vtmenu rulebild simrun reportgn; do
  found="$(find "$build" -type f -name "$p" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)"
  [ -n "$found" ] || fail "$p was not built in $build"
  path="$(dirname "$found"):$path"
done
# One saved system, no database; the settings of a second start (the bar opens on Create).
head -c 68 /dev/zero >"$dir/sys1db.vtd"
: >"$dir/sys2db.vtd"
(cd "$dir" && PATH="$path" VANTREL_KEYS='{Idle}' vtstart >/dev/null 2>&1) || true
[ -s "$dir/vtcnfg.ini" ] || fail "vtstart made no vtcnfg.ini"
printf '\001\000' | dd of="$dir/vtcnfg.ini" bs=1 seek=71 conv=notrunc status=none

message="simrun: wkly.vtd: file not found; the market database is not installed"
th_start vt 80 25 env PATH="$path" bash -c "cd '$dir' && vtmenu; echo VTMENU-ENDED; sleep 60"
th_wait_for vt "M a i n   M e n u" 20 || fail "no main menu"
# SYSTEM / Test.
th_send vt Down Down Enter
th_wait_for vt "$message" 20 || fail "simrun's message was not left on the terminal"
th_wait_for vt "Hit any key to continue" 5 || fail "no pause prompt under the message"
[ "$(th_alternate_screen vt)" = 0 ] || fail "the message is not on the normal screen"
sleep 0.5
th_capture vt | grep -qF "M a i n   M e n u" && fail "the main menu came back without a key"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10 || fail "the key did not bring the main menu back"
th_wait_gone vt "$message" 5 || fail "the message is still shown over the menu"

# The quick tour (Demo, under Report, which a test highlights): its Test stage fails the same
# way.
th_send vt Down Enter
th_wait_for vt "any other key to begin your tour." 10 || fail "no tour introduction"
th_send vt Space
box="MOVE TO NEXT STEP OR F10 TO END TOUR"
th_wait_for vt "$box" 10 || fail "no tour box before the first stage"
th_send vt Space
th_wait_gone vt "$box" 10 || fail "rulebild D did not start"
# rulebild D walks through its system with keys until the tour box comes back.
keys=0
until th_capture vt | grep -qF "$box"; do
  th_send vt Space
  sleep 0.15
  keys=$((keys + 1))
  [ $keys -lt 400 ] || fail "rulebild D did not come back to the main menu"
done
th_send vt Space
th_wait_gone vt "$box" 10 || fail "simrun D did not start"
# The normal screen keeps the first message above: wait for the second one.
two_messages() { [ "$(th_capture vt | grep -cF "$message")" = 2 ]; }
th_wait_until 20 two_messages || fail "simrun D's message was not left on the terminal"
th_wait_for vt "Hit any key to continue" 5 || fail "no pause prompt in the tour"
[ "$(th_alternate_screen vt)" = 0 ] || fail "the tour's message is not on the normal screen"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10 || fail "the tour did not come back after the key"
echo "e2e_failed_child: passed"
