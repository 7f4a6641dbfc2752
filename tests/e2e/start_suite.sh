#!/usr/bin/env bash
# The suite as a new user meets it, in a real terminal under tmux: tools/start.sh on a fresh
# copy of the repository (with the programs of the test build) builds the classic database and
# two example systems, opens the start-up picture and then the main menu on the quick tour, which
# runs to its end; EXIT gives the shell its screen back; a second start opens on Create, and a
# system is created, tested and reported on from the menu.
# A terminal smaller than 80 x 25 gets the message asking for a larger one until it is resized.
#   start_suite.sh BUILD_DIR SOURCE_DIR TMUX_HARNESS
set -euo pipefail
build="$(cd "$1" && pwd)" source_dir="$(cd "$2" && pwd)"
source "$3"
th_require_tmux || exit 77

clone="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$clone"' EXIT
mkdir -p "$clone/tools" "$clone/sample"
cp "$source_dir/tools/start.sh" "$source_dir/tools/setup.sh" "$clone/tools/"
ln -s "$source_dir/sample/classic" "$clone/sample/classic"
run="$clone/run/classic"
fail() { echo "start_suite: $*" >&2; th_capture vt >&2 || true; exit 1; }
start="VANTREL_BUILD_DIR='$build' bash '$clone/tools/start.sh'"

th_start vt 80 25
th_wait_for vt '$' 10
th_type vt "clear; echo SHELL-BEFORE-VANTREL"
th_send vt Enter
th_wait_for vt SHELL-BEFORE-VANTREL 10

# First start: the picture, then the main menu on SYSTEM / Demo (Quick Tour).
th_type vt "$start"
th_send vt Enter
th_wait_for vt "Press any key to begin" 60 || fail "no start-up picture"
[ "$(th_alternate_screen vt)" = 1 ] || fail "the suite does not use the alternate screen"
th_capture vt | grep -q "Trading systems, built and tested week by week" || fail "picture text"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10 || fail "no main menu after the picture"
for f in sys1db.vtd sys2db.vtd vtcnfg.ini; do [ -s "$run/$f" ] || fail "$f was not made"; done
# The colour set-up start.sh prepared: text colour 14 (offset 24), and the quick tour offered.
[ "$(od -An -tu2 -j24 -N2 "$run/vtcnfg.ini" | tr -d ' ')" = 14 ] || fail "not the colour set-up"
[ "$(od -An -tu2 -j71 -N2 "$run/vtcnfg.ini" | tr -d ' ')" = 1 ] || fail "tourOffered not set"
# The quick tour from the highlighted entry: the introduction, then rulebild D, simrun D and
# reportgn D, each started after a key at the main menu's tour box and walked through with keys
# (Enter where a program asks for Enter), until the end of the tour.
sums="$(md5sum "$run/sys1db.vtd" "$run/sys2db.vtd" | cut -d' ' -f1)"
th_send vt Enter
th_wait_for vt "any other key to begin your tour." 10 || fail "the bar did not open on the tour"
th_send vt Space
box="MOVE TO NEXT STEP OR F10 TO END TOUR"
th_wait_for vt "$box" 10 || fail "no tour box before the first stage"
for stage in "rulebild D" "simrun D" "reportgn D"; do
  th_send vt Space
  th_wait_gone vt "$box" 10 || fail "$stage did not start"
  keys=0
  until th_capture vt | grep -qF -e "$box" -e "END OF QUICK TOUR"; do
    if th_capture vt | grep -qF "<Enter> to continue"; then th_send vt Enter; else th_send vt Space; fi
    sleep 0.15
    keys=$((keys + 1))
    [ $keys -lt 600 ] || fail "$stage did not come back to the main menu"
  done
done
th_wait_for vt "END OF QUICK TOUR" 10 || fail "no end of the tour"
[ "$(md5sum "$run/sys1db.vtd" "$run/sys2db.vtd" | cut -d' ' -f1)" = "$sums" ] ||
  fail "the tour changed the system files"
for f in reptin.vtd reptin2.vtd reptin3.vtd; do [ -s "$run/$f" ] || fail "the tour left no $f"; done
th_send vt Space
th_wait_gone vt "END OF QUICK TOUR" 10
# EXIT (one menu to the right of SYSTEM) gives the shell its screen back.
th_send vt Right
th_wait_for vt "Exit to Dos" 10
th_send vt Enter
th_wait_gone vt "M a i n   M e n u" 10 || fail "EXIT did not end the main menu"
th_wait_for vt SHELL-BEFORE-VANTREL 10 || fail "the shell's screen was not given back"
[ "$(th_alternate_screen vt)" = 0 ] || fail "the alternate screen is still on"

# Second start: the main menu opens on Create. The builder makes and saves a third system from
# keystrokes (a 10-week moving-average crossover in and out); back in the main menu Test is
# highlighted, and the back-tester tests the new system on two stocks of the standard random
# list over the whole span; then Report is highlighted and the report program shows the final
# account statement. Each child program hands back a main menu drawn whole.
type_keys() {  # a key script: {Enter} is Enter, everything else typed as it is
  local rest="$1"
  while [ -n "$rest" ]; do
    case "$rest" in
      "{Enter}"*) th_send vt Enter; rest="${rest#\{Enter\}}" ;;
      *) th_type vt "${rest%%\{*}"; rest="${rest#"${rest%%\{*}"}" ;;
    esac
  done
}
th_type vt "clear; $start"
th_send vt Enter
th_wait_for vt "Press any key to begin" 30 || fail "no start-up picture on the second start"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10
th_send vt Enter
th_wait_for vt "Choose Method of Creating System" 10 || fail "Create did not start rulebild"
type_keys '1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}''5E2E crossover{Enter}'
th_wait_for vt "M a i n   M e n u" 20 || fail "no main menu after rulebild"
[ "$(stat -c %s "$run/sys1db.vtd")" = $((3 * 68)) ] || fail "the new system was not saved"
th_capture vt | grep -q "Select with" || fail "the main menu was not drawn whole after rulebild"
th_send vt Enter  # Test
th_wait_for vt "E2E crossover" 10 || fail "Test did not list the new system"
type_keys '3{Enter}''122{Enter}S{Enter}''1{Enter}'
th_wait_for vt "<Enter> to continue" 120 || fail "the test did not finish"
th_send vt Enter
keys=0
until th_capture vt | grep -qF "M a i n   M e n u"; do
  th_send vt Enter; sleep 0.3; keys=$((keys + 1))
  [ $keys -lt 20 ] || fail "simrun did not come back to the main menu"
done
[ "$(od -An -tu2 -N2 "$run/reptin.vtd" | tr -d ' ')" = 3 ] || fail "reptin.vtd is not system 3's test"
[ "$(stat -c %s "$run/reptin3.vtd")" = 4 ] || fail "reptin3.vtd does not list the two stocks"
th_send vt Enter  # Report
th_wait_for vt "MAIN REPORT MENU" 10 || fail "Report did not start reportgn"
th_type vt 2
th_wait_for vt "FINAL ACCOUNT STATEMENT" 10 || fail "no account statement"
th_send vt Escape
th_wait_for vt "MAIN REPORT MENU" 10
th_send vt Escape
th_wait_for vt "M a i n   M e n u" 10 || fail "no main menu after reportgn"
th_send vt Right
th_wait_for vt "Exit to Dos" 10
th_send vt Enter
th_wait_gone vt "M a i n   M e n u" 10 || fail "EXIT did not end the main menu"
th_kill vt

# Too small a terminal: the message until it is enlarged, then the main menu.
th_start small 70 20 bash -c "cd '$run' && PATH='$(dirname "$(find "$build" -type f -name vtmenu -perm -u+x | head -n 1)")':\$PATH vtmenu; sleep 30"
th_wait_for small "needs a terminal of at least 80" 10 || fail "no message for a small terminal"
"${TH_TMUX[@]}" resize-window -t small -x 80 -y 25
th_wait_for small "M a i n   M e n u" 10 || fail "no main menu after the terminal was enlarged"
echo "start_suite: 1 passed, 0 failed"
